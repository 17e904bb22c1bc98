// Qt's own texts in French: the buttons of message boxes ("Oui", "Non",
// "Annuler"), the file dialogs ("Voir dans", "Nom de fichier"), the context
// menus of text boxes. The programs speak French whatever the user's locale, so
// the French catalogue is loaded, not the locale's.
#pragma once

namespace platform::forms {

// Installs Qt's French translations (Debian package qt6-translations-l10n) into
// the running application. Returns false when the catalogue is not installed;
// Qt's texts then stay in English and nothing else changes. Loading twice does
// nothing more.
bool loadQtTranslations();

} // namespace platform::forms
