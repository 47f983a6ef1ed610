#include "classic/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QWidget>

#include <mutex>

namespace
{

// Set on a container that leaves marked children out, and on each marked child.
constexpr char kKeepsChildrenBack[] = "tinctorKeepsChildrenBack";
constexpr char kKeptBack[] = "tinctorKeptFromAssistiveTechnology";

// A plain container's accessible interface, as Qt makes it, but without the marked children.
class ContainerWithoutKeptBackChildren : public QAccessibleWidget
{
public:
    explicit ContainerWithoutKeptBackChildren(QWidget *container) : QAccessibleWidget(container) {}

    int childCount() const override { return int(offered().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = offered();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(offered().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    // The child widgets Qt would offer (windows of their own are not children here), less the
    // marked ones.
    QList<QWidget *> offered() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && !child->property(kKeptBack).toBool())
                children.append(child);
        }
        return children;
    }
};

QAccessibleInterface *makeInterface(const QString &key, QObject *object)
{
    // Qt asks with the most derived class name first; answering only then leaves every other
    // object, and every class Qt has a special interface for, to Qt.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || key != QLatin1String(object->metaObject()->className()) ||
        !widget->property(kKeepsChildrenBack).toBool())
        return nullptr;
    return new ContainerWithoutKeptBackChildren(widget);
}

} // namespace

void offerOnlyUnmarkedChildren(QWidget *container)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&makeInterface); });
    container->setProperty(kKeepsChildrenBack, true);
}

void keepFromAssistiveTechnology(QWidget *control)
{
    control->setProperty(kKeptBack, true);
}
