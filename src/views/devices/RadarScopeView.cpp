#include "views/devices/RadarScopeView.h"

#include "views/devices/RadarScopeLayers.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVUnderlay.h"
#include "views/devices/MotionTicker.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

using namespace radarscope;

RadarScopeView::RadarScopeView(QWidget *parent)
    : QWidget(parent), m_sweepSeconds(MotionTicker::referenceSeconds()), m_underlay(new QVUnderlay(this))
{
    // Translucent until its picture of what lies beneath is ready, then opaque (see QVUnderlay).
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&QVClock::instance(), &QVClock::reduceMotionChanged, this, [this] { update(); });
}

void RadarScopeView::setDevices(const QList<Device> &devices)
{
    QStringList oldIDs, newIDs;
    for (const Device &d : m_devices)
        oldIDs << d.id();
    for (const Device &d : devices)
        newIDs << d.id();

    if (oldIDs != newIDs) {
        // Every dot moves from where it is now to its new place; new dots fade and grow in, the
        // dots of devices that left fade and shrink out where they are.
        QHash<QString, DotMotion> motion;
        const int oldCount = int(m_devices.size());
        const double listProgress = m_listMotion.isRunning() ? m_listMotion.value() : 1.0;
        QList<LeavingDot> leaving;
        for (const LeavingDot &dot : std::as_const(m_leaving)) {
            const double shown = std::clamp(dot.from * (1.0 - listProgress), 0.0, 1.0);
            if (shown > 0.0 && !newIDs.contains(dot.device.id()))
                leaving.append({dot.device, dot.offset, dot.selection, dot.capsule, shown});
        }
        for (auto it = m_firstIndex.constBegin(); it != m_firstIndex.constEnd(); ++it) {
            if (newIDs.contains(it.key()))
                continue;
            const auto m = m_motion.constFind(it.key());
            const double selection = m != m_motion.constEnd()                    ? m->selection.value()
                                     : m_selectedID && *m_selectedID == it.key() ? 1.0
                                                                                 : 0.0;
            const bool appearing = m != m_motion.constEnd() && m->appearing && m_listMotion.isRunning();
            leaving.append({m_devices[*it], animatedOffset(it.key(), *it, oldCount), selection,
                            capsuleOpacity(it.key(), selection),
                            appearing ? std::clamp(listProgress, 0.0, 1.0) : 1.0});
        }
        m_leaving = leaving;
        for (int i = 0; i < newIDs.size(); ++i) {
            const QString &id = newIDs[i];
            if (motion.contains(id))
                continue;
            DotMotion m;
            if (auto it = m_firstIndex.constFind(id); it != m_firstIndex.constEnd()) {
                m.from = animatedOffset(id, *it, oldCount);
                m.selection = m_motion.value(id).selection;
            } else {
                m.appearing = true;
                m.selection.reset(m_selectedID && *m_selectedID == id ? 1.0 : 0.0);
            }
            motion.insert(id, m);
        }
        m_motion = motion;
        m_listMotion.reset(0.0);
        m_listMotion.setTarget(1.0, QVTransition::Curve::spring, 0.45, 0.82);
    }
    m_devices = devices;
    m_firstIndex.clear();
    // Walking backwards leaves each id at its first place in the list.
    for (int i = int(m_devices.size()) - 1; i >= 0; --i)
        m_firstIndex.insert(m_devices[i].id(), i);
    if (m_hoveredID && !m_firstIndex.contains(*m_hoveredID))
        m_hoveredID.reset();
    ++m_overStamp;
    update();
}

void RadarScopeView::setCoverTint(const QColor &tint)
{
    if (tint == m_coverTint)
        return;
    m_coverTint = tint;
    update();
}

bool RadarScopeView::isOpaqueOverUnderlay() const
{
    return m_underlay->isReady();
}

void RadarScopeView::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    update();
}

void RadarScopeView::setSelectedDeviceID(const std::optional<QString> &deviceID)
{
    if (deviceID == m_selectedID)
        return;
    if (m_selectedID && m_motion.contains(*m_selectedID))
        m_motion[*m_selectedID].selection.setTarget(0.0, QVTransition::Curve::spring, 0.3, 0.7);
    m_selectedID = deviceID;
    if (m_selectedID) {
        DotMotion &m = m_motion[*m_selectedID];
        m.selection.setTarget(1.0, QVTransition::Curve::spring, 0.3, 0.7);
    }
    ++m_overStamp;
    update();
}

QPointF RadarScopeView::animatedOffset(const QString &id, int index, int count) const
{
    const QPointF target = dotPosition(id, index, count, QPointF(), 1.0);
    const auto it = m_motion.constFind(id);
    if (it == m_motion.constEnd() || it->appearing || !m_listMotion.isRunning())
        return target;
    const double t = m_listMotion.value();
    return it->from + (target - it->from) * t;
}

void RadarScopeView::paint(QPainter &painter, const QSizeF &size, const State &state, QVColorScheme scheme)
{
    const Geometry g = geometryFor(size);
    Frame frame;
    frame.selectedID = state.selectedID;
    frame.seconds = state.seconds;
    frame.scanning = state.scanning;
    frame.count = int(state.devices.size());
    QHash<QString, int> first;
    for (int i = 0; i < state.devices.size(); ++i) {
        const Device &d = state.devices[i];
        if (first.contains(d.id()))
            continue;
        first.insert(d.id(), i);
        const bool selected = state.selectedID && *state.selectedID == d.id();
        const bool hovered = state.hoveredID && *state.hoveredID == d.id();
        frame.dots.append({&d, dotPosition(d.id(), i, frame.count, g.centre, g.maxRadius),
                           selected ? 1.0 : 0.0, 1.0, selected || hovered ? 1.0 : 0.0});
    }
    paintFrame(painter, size, frame, scheme);
}

void RadarScopeView::paintEvent(QPaintEvent *event)
{
    const bool moving = !QVClock::instance().reduceMotion();
    if (moving)
        m_sweepSeconds = MotionTicker::referenceSeconds();

    const Geometry g = geometryFor(QSizeF(size()));
    Frame frame;
    frame.selectedID = m_selectedID;
    frame.seconds = m_sweepSeconds;
    frame.scanning = m_scanning;
    frame.count = int(m_devices.size());
    bool animating = m_listMotion.isRunning() || m_hoverFade.isRunning() || m_unhoverFade.isRunning();
    for (const DotMotion &motion : std::as_const(m_motion))
        animating = animating || motion.selection.isRunning();
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const OverKey overKey{size(), devicePixelRatioF(), scheme, m_overStamp};
    QPainter painter(this);
    // The dots are placed only for a picture drawn anew: while only the sweep turns, the kept one serves
    // (on pixels; a vector device gets everything drawn).
    if (animating || !m_over.isFor(overKey) || !QVPaint::paintsPixels(painter)) {
        const double listProgress = m_listMotion.isRunning() ? m_listMotion.value() : 1.0;
        for (int i = 0; i < m_devices.size(); ++i) {
            const Device &d = m_devices[i];
            if (m_firstIndex.value(d.id()) != i)
                continue;
            const auto motion = m_motion.constFind(d.id());
            double selection = m_selectedID && *m_selectedID == d.id() ? 1.0 : 0.0;
            double appear = 1.0;
            if (motion != m_motion.constEnd()) {
                if (motion->selection.isRunning())
                    selection = motion->selection.value();
                if (motion->appearing && m_listMotion.isRunning())
                    appear = std::clamp(listProgress, 0.0, 1.0);
            }
            frame.dots.append({&d, g.centre + animatedOffset(d.id(), i, frame.count) * g.maxRadius, selection,
                               appear, capsuleOpacity(d.id(), selection)});
        }
        // Dots of devices that left fade and shrink out with the list's spring.
        if (!m_listMotion.isRunning())
            m_leaving.clear();
        for (const LeavingDot &dot : std::as_const(m_leaving)) {
            const double appear = std::clamp(dot.from * (1.0 - listProgress), 0.0, 1.0);
            frame.dots.append({&dot.device, g.centre + dot.offset * g.maxRadius, dot.selection, appear,
                               dot.capsule * appear});
        }
    }

    if (m_underlay->keep()) {
        // Nothing beneath is repainted: the kept picture of it, with the scope's rings, is copied first.
        const QImage &beneath = m_underlay->picture();
        if (m_under.beneath != m_underlay->generation() || m_under.scheme != scheme ||
            m_under.picture.isNull()) {
            m_under.picture = QPixmap::fromImage(beneath);
            QPainter under(&m_under.picture);
            under.drawPixmap(QPointF(g.centre.x() - g.side / 2, g.centre.y() - g.side / 2),
                             scopeBackground(g.side, beneath.devicePixelRatio(), scheme));
            under.end();
            m_under.beneath = m_underlay->generation();
            m_under.scheme = scheme;
        }
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, m_under.picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintSweep(painter, g.centre, g.maxRadius, sweepAt(frame.seconds, frame.scanning), scheme,
                   event->region());
        if (animating) {
            m_over.forget();
            paintOver(painter, QSizeF(size()), frame, scheme);
        }
    } else {
        m_under = Under();
        if (animating) {
            m_over.forget();
            paintFrame(painter, QSizeF(size()), frame, scheme);
        } else {
            paintUnder(painter, QSizeF(size()), frame, scheme);
        }
    }
    if (!animating) {
        // While only the sweep turns, what lies above it is one kept picture.
        m_over.paint(painter, overKey, QSizeF(size()), overKey.dpr,
                     [&](QPainter &over) { paintOver(over, QSizeF(size()), frame, scheme); });
    }
    if (m_coverTint.alpha() > 0)
        painter.fillRect(rect(), m_coverTint);
    if (animating)
        QVClock::instance().requestFrame(this);
    if (moving) {
        // A paint draws the sweep of its own instant, but its region may have been reckoned for an earlier
        // one (the clock moved, or was frozen, between the tick and the paint): what the sweep changed
        // outside that region is still owed to the screen and is asked for now, as a frozen clock sends
        // no further tick. The next frame then repaints what the sweep changes from here, nothing else.
        const Sweep current = sweepAt(m_sweepSeconds, m_scanning);
        if (m_shownSweep && !sameSweep(*m_shownSweep, current)) {
            const QRegion owed = sweepChange(g, *m_shownSweep, current) - event->region();
            if (!owed.isEmpty())
                update(owed);
        }
        m_shownSweep = current;
        const Sweep drawn = current;
        MotionTicker::sweep().requestFrame(
            this, [g, drawn, scanning = m_scanning]() -> std::optional<QRegion> {
                return sweepChange(g, drawn, sweepAt(MotionTicker::referenceSeconds(), scanning));
            });
    }
}
