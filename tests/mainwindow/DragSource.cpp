// mainwindow_drag_source [--text TEXT | PATH...]: a window of another program that
// drags, as a desktop's file manager does, the given files (text/uri-list) or a
// text. Pressing the mouse in it and moving starts the drag. Once shown it prints
// "ready X Y", the centre of its window on the screen; after the drag it prints
// "dropped" and the action the target took (0 none, 1 copy). It runs on until it
// is told to end, as a file manager does: the target reads the dragged data from
// it after the drop.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class Source final : public QWidget {
public:
    explicit Source(QMimeData *(*make)(const QStringList &), QStringList items) : make_(make), items_(std::move(items))
    {
        setWindowTitle(QStringLiteral("drag source"));
        resize(220, 140);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { pressedAt_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (dragged_ || !(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        dragged_ = true;
        auto *drag = new QDrag(this);
        drag->setMimeData(make_(items_));
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("dropped %d\n", action == Qt::CopyAction ? 1 : 0);
        std::fflush(stdout);
    }

private:
    QMimeData *(*make_)(const QStringList &);
    QStringList items_;
    QPoint pressedAt_;
    bool dragged_ = false;
};

QMimeData *files(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    return mime;
}

QMimeData *text(const QStringList &words)
{
    auto *mime = new QMimeData;
    mime->setText(words.join(QLatin1Char(' ')));
    return mime;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QStringList items = application.arguments().mid(1);
    const bool asText = !items.isEmpty() && items.first() == QLatin1String("--text");
    if (asText)
        items.removeFirst();
    Source source(asText ? text : files, items);
    source.move(20, 20);
    source.show();
    while (!source.windowHandle() || !source.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QPoint centre = source.mapToGlobal(source.rect().center());
    std::printf("ready %d %d\n", centre.x(), centre.y());
    std::fflush(stdout);
    return application.exec();
}
