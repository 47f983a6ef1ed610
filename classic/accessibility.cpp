#include "classic/accessibility.h"

#include "classic/picturebox.h"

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
// Set on a window, holding its WindowRole.
constexpr char kWindowRole[] = "tinctorWindowRole";

// A window or container of the program's own, as Qt offers a plain widget, but with the role its
// window role gives it and without the children kept back (as are, say, the preview's cells:
// the preview reads its name in words).
class OwnWidgetInterface : public QAccessibleWidget
{
public:
    explicit OwnWidgetInterface(QWidget *widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override
    {
        const QVariant role = widget()->property(kWindowRole);
        if (!role.isValid())
            return QAccessibleWidget::role();
        return WindowRole(role.toInt()) == WindowRole::Dialog ? QAccessible::Dialog
                                                              : QAccessible::Window;
    }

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

// A picture box: a push button that can be pressed when it answers clicks, otherwise an image.
// Qt would offer either as a "filler" that can only take the focus.
class PictureBoxInterface : public OwnWidgetInterface
{
public:
    explicit PictureBoxInterface(PictureBox *box) : OwnWidgetInterface(box) {}

    QAccessible::Role role() const override
    {
        return box()->isPressable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        QStringList names = OwnWidgetInterface::actionNames();
        if (box()->isPressable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && box()->isPressable())
            box()->press();
        else
            OwnWidgetInterface::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction() && box()->isPressable())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return OwnWidgetInterface::keyBindingsForAction(actionName);
    }

private:
    PictureBox *box() const { return static_cast<PictureBox *>(widget()); }
};

QAccessibleInterface *makeInterface(const QString &key, QObject *object)
{
    // Qt asks with the most derived class name first; answering only then leaves every other
    // object, and every class Qt has a special interface for, to Qt.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *box = qobject_cast<PictureBox *>(widget))
        return new PictureBoxInterface(box);
    if (widget->property(kKeepsChildrenBack).toBool() || widget->property(kWindowRole).isValid())
        return new OwnWidgetInterface(widget);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&makeInterface); });
}

void offerAsWindow(QWidget *window, WindowRole role)
{
    installAccessibleInterfaces();
    window->setProperty(kWindowRole, int(role));
}

void offerOnlyUnmarkedChildren(QWidget *container)
{
    installAccessibleInterfaces();
    container->setProperty(kKeepsChildrenBack, true);
}

void keepFromAssistiveTechnology(QWidget *control)
{
    control->setProperty(kKeptBack, true);
}
