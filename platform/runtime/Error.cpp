/*
 * Builds the runtime's exception and supplies its French texts: raiseError picks the description,
 * falling back to standardErrorText, and throws the finished Error.
 */
#include "Error.h"

namespace platform::runtime {

// what_ is made from the member description_, because the parameter has already been moved from;
// this relies on description_ being declared before what_.
Error::Error(int32_t number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      what_(description_.toStdString())
{
}

QString standardErrorText(int32_t number)
{
    switch (number) {
    case InvalidProcedureCall: return QStringLiteral("Argument ou appel de procédure incorrect");
    case Overflow: return QStringLiteral("Dépassement de capacité");
    case SubscriptOutOfRange: return QStringLiteral("L'indice n'appartient pas à la sélection");
    case TypeMismatch: return QStringLiteral("Type incompatible");
    case FileNotFound: return QStringLiteral("Fichier introuvable");
    case PermissionDenied: return QStringLiteral("Permission refusée");
    case PathFileAccessError: return QStringLiteral("Erreur d'accès au chemin ou au fichier");
    case PathNotFound: return QStringLiteral("Chemin d'accès introuvable");
    case InvalidPropertyValue: return QStringLiteral("Valeur de propriété non valide");
    case DdeMethodFailed: return QStringLiteral("L'application ne répond pas à la conversation DDE");
    // Numbers outside the list, such as the disc services' codes, have no text here, so whoever
    // raises them must pass a description if one is to be shown.
    default: return {};
    }
}

void raiseError(int32_t number, const QString &description, const QString &source)
{
    throw Error(number, description.isEmpty() ? standardErrorText(number) : description, source);
}

} // namespace platform::runtime
