#include "app/FrameCallbackWait.h"

#include <QByteArray>
#include <QLibraryInfo>
#include <QtGlobal>

namespace frame_callback_wait {

namespace {
constexpr char variable[] = "QT_WAYLAND_FRAME_CALLBACK_TIMEOUT";
} // namespace

bool measuredOn(const QVersionNumber &version)
{
    return version >= QVersionNumber(6, 4) && version < QVersionNumber(6, 5);
}

void install()
{
    if (!measuredOn(QLibraryInfo::version()) || qEnvironmentVariableIsSet(variable))
        return;
    qputenv(variable, QByteArray::number(programMs));
}

} // namespace frame_callback_wait
