#pragma once

#include "model/Device.h"

#include <QDialog>

#include <functional>
#include <optional>

class ControlFrame;
class QVTypedField;
class QVTextFieldFocuser;

// The small window-modal sheet in which the user gives a device a name of their own, or returns it to
// its detected name. It edits a local copy of the name; saving trims it and reports it once, with the
// device as it was when the sheet opened (so a rescan meanwhile cannot redirect or drop the name), then
// closes. Every way out ends the sheet the same way: the close button, "Annuler", Escape and the window
// manager cancel without saving; "Enregistrer", Return and "Nom automatique" save once. Return presses
// the focused button, and saves while none has the focus; a held key acts once. In a field that
// opened empty, Escape clears typed text before it cancels. When it ends, the keyboard focus goes
// back to where it was when the sheet opened.
class RenameDeviceSheet : public QDialog {
    Q_OBJECT
public:
    // `name` is the trimmed new name, or none to return to the detected name.
    using SaveHandler = std::function<void(const Device &device, const std::optional<QString> &name)>;

    // `namesKept` false (the preferences cannot be written) adds a line saying the name lasts for this
    // session.
    RenameDeviceSheet(const Device &device, const std::optional<QString> &currentCustomName,
                      SaveHandler onSave, QWidget *host, bool namesKept = true);

    const Device &device() const { return m_device; }
    QString text() const;
    bool isFocusedLook() const { return m_focused; }

    // The trimmed name to report for a typed text: none when only white space is left.
    static std::optional<QString> nameToSave(const QString &text);

    // The longest name the field takes, in UTF-16 units.
    static constexpr int nameLimit = 64;
    struct Limited {
        QString text;
        int cursor = 0;
        bool cut = false;
    };
    // A field's text after an edit that left the cursor at `cursor`, kept to `nameLimit`: what was just
    // inserted (before the cursor) loses its end, what follows the cursor stays. A surrogate pair is
    // never split.
    static Limited limitedText(const QString &text, int cursor);

    void reject() override;
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();
    void keepToLimit();

    Device m_device;
    SaveHandler m_onSave;
    QVTypedField *m_field;
    ControlFrame *m_fieldFrame;
    QWidget *m_limitNotice;
    QVTextFieldFocuser *m_focuser;
    bool m_focused = false;
    bool m_finished = false;
    bool m_openedFilled = false;
};
