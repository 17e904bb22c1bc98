// A file entry of the disc: its name, size in bytes and as shown, whether it is
// a folder, its source on disk and its path inside the image.
#pragma once

#include <QString>

namespace common {

class Fichier {
public:
    QString Nom() const { return mNom; }
    void setNom(const QString &sNom) { mNom = sNom; }
    double Size() const { return mSize; }
    void setSize(double dSize) { mSize = dSize; }
    QString Taille() const { return mTaille; }
    void setTaille(const QString &sTaille) { mTaille = sTaille; }
    bool IsDirectory() const { return mIsDirectory; }
    void setIsDirectory(bool bIsDirectory) { mIsDirectory = bIsDirectory; }
    QString Origine() const { return mOrigine; }
    void setOrigine(const QString &sOrigine) { mOrigine = sOrigine; }
    QString Iso() const { return mIso; }
    void setIso(const QString &sIso) { mIso = sIso; }

private:
    QString mNom;
    double mSize = 0;
    QString mTaille;
    bool mIsDirectory = false;
    QString mOrigine;
    QString mIso;
};

} // namespace common
