#include "IconTheme.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace testicons {

namespace {

const int sizes[] = {16, 32};

void writeIcon(const QString &root, const QString &name, const QColor &colour)
{
    for (int size : sizes) {
        const QString folder = QStringLiteral("%1/%2x%2/mimetypes").arg(root).arg(size);
        QDir().mkpath(folder);
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, size / 2, size / 2, Qt::transparent);
        painter.end();
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

class ThemeEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        const QString root = dir_.path() + QStringLiteral("/discwriter-tests");
        QString directories;
        QString entries;
        for (int size : sizes) {
            const QString folder = QStringLiteral("%1x%1/mimetypes").arg(size);
            directories += (directories.isEmpty() ? QString() : QStringLiteral(",")) + folder;
            entries += QStringLiteral("\n[%1]\nSize=%2\nType=Fixed\n").arg(folder).arg(size);
        }
        writeIcon(root, QStringLiteral("application-octet-stream"), unknownColour);
        writeIcon(root, QStringLiteral("text-plain"), textColour);
        writeIcon(root, QStringLiteral("image-png"), imageColour);
        writeIcon(root, QStringLiteral("text-x-generic"), genericTextColour);
        writeIcon(root, QStringLiteral("folder"), folderColour);
        QFile index(root + QStringLiteral("/index.theme"));
        index.open(QIODevice::WriteOnly);
        index.write(QStringLiteral("[Icon Theme]\nName=discwriter-tests\nDirectories=%1\n%2").arg(directories, entries).toUtf8());
        index.close();
        QIcon::setThemeSearchPaths({dir_.path()});
        QIcon::setThemeName(QStringLiteral("discwriter-tests"));
    }

private:
    QTemporaryDir dir_;
};

[[maybe_unused]] const testing::Environment *const themeEnvironment = testing::AddGlobalTestEnvironment(new ThemeEnvironment);

} // namespace

testing::AssertionResult near(const QColor &actual, const QColor &expected)
{
    const int distance = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                                   std::abs(actual.blue() - expected.blue())});
    if (distance <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "colour " << actual.name().toStdString() << ", expected "
                                       << expected.name().toStdString();
}

QColor mix(const QColor &icon, const QColor &blend, double share)
{
    return QColor(int(icon.red() * (1 - share) + blend.red() * share), int(icon.green() * (1 - share) + blend.green() * share),
                  int(icon.blue() * (1 - share) + blend.blue() * share));
}

} // namespace testicons
