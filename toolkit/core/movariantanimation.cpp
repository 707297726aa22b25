#include "toolkit/core/movariantanimation.h"

#include "base/moglobal.h"

#include <cstdint>

MO_IMPLEMENT_ABSTRACT_CLASS(MoVariantAnimation, MoAbstractAnimation, moClassId("VANN"))

namespace {

double mix(double a, double b, double t)
{
    return (1 - t) * a + t * b;
}

MoVariant interpolateInt(const MoVariant &a, const MoVariant &b, double t)
{
    return MoVariant(static_cast<int>(mix(a.toInt(), b.toInt(), t)));
}

MoVariant interpolateUInt(const MoVariant &a, const MoVariant &b, double t)
{
    const auto wide = static_cast<uint64_t>(static_cast<int64_t>(mix(a.toUInt(), b.toUInt(), t)));
    return MoVariant(static_cast<unsigned int>(wide & 0xFFFFFFFFu));
}

MoVariant interpolateDouble(const MoVariant &a, const MoVariant &b, double t)
{
    return MoVariant(mix(a.toDouble(), b.toDouble(), t));
}

MoVariant interpolateFloat(const MoVariant &a, const MoVariant &b, double t)
{
    return MoVariant(static_cast<float>(mix(a.toFloat(), b.toFloat(), t)));
}

MoVariant interpolateLongLong(const MoVariant &a, const MoVariant &b, double t)
{
    return MoVariant(static_cast<long long>(
        mix(static_cast<double>(a.toLongLong()), static_cast<double>(b.toLongLong()), t)));
}

MoVariant interpolateULongLong(const MoVariant &a, const MoVariant &b, double t)
{
    return MoVariant(static_cast<unsigned long long>(
        mix(static_cast<double>(a.toULongLong()), static_cast<double>(b.toULongLong()), t)));
}

MoVariant interpolateRectF(const MoVariant &a, const MoVariant &b, double t)
{
    const MoRectF r = a.toRectF(), s = b.toRectF();
    return MoVariant(MoRectF(mix(r.x(), s.x(), t), mix(r.y(), s.y(), t),
                             mix(r.width(), s.width(), t), mix(r.height(), s.height(), t)));
}

MoVariant interpolateRect(const MoVariant &a, const MoVariant &b, double t)
{
    const MoRect r = a.toRect(), s = b.toRect();
    const auto part = [t](int from, int to) { return static_cast<int>(mix(from, to, t)); };
    return MoVariant(MoRect(part(r.left(), s.left()), part(r.top(), s.top()),
                            part(r.right() - r.left() + 1, s.right() - s.left() + 1),
                            part(r.bottom() - r.top() + 1, s.bottom() - s.top() + 1)));
}

MoVariant interpolatePointF(const MoVariant &a, const MoVariant &b, double t)
{
    const MoPointF p = a.toPointF(), q = b.toPointF();
    return MoVariant(MoPointF(p.x() * (1 - t) + q.x() * t, p.y() * (1 - t) + q.y() * t));
}

MoVariant interpolateSizeF(const MoVariant &a, const MoVariant &b, double t)
{
    const MoSizeF p = a.toSizeF(), q = b.toSizeF();
    return MoVariant(MoSizeF(p.width() * (1 - t) + q.width() * t,
                             p.height() * (1 - t) + q.height() * t));
}

// Each product is rounded before the sum.
int roundedMix(int a, int b, double t)
{
    return moRound(a * (1 - t)) + moRound(b * t);
}

MoVariant interpolatePoint(const MoVariant &a, const MoVariant &b, double t)
{
    const MoPoint p = a.toPoint(), q = b.toPoint();
    return MoVariant(MoPoint(roundedMix(p.x(), q.x(), t), roundedMix(p.y(), q.y(), t)));
}

MoVariant interpolateSize(const MoVariant &a, const MoVariant &b, double t)
{
    const MoSize p = a.toSize(), q = b.toSize();
    return MoVariant(MoSize(roundedMix(p.width(), q.width(), t),
                            roundedMix(p.height(), q.height(), t)));
}

} // namespace

MoVariantAnimation::MoVariantAnimation()
{
    setDuration(250);
}

MoVariantAnimation::Interpolator MoVariantAnimation::interpolatorFor(MoVariant::Type type)
{
    switch (type) {
    case MoVariant::Int:
        return &interpolateInt;
    case MoVariant::UInt:
        return &interpolateUInt;
    case MoVariant::Double:
        return &interpolateDouble;
    case MoVariant::Float:
        return &interpolateFloat;
    case MoVariant::LongLong:
        return &interpolateLongLong;
    case MoVariant::ULongLong:
        return &interpolateULongLong;
    case MoVariant::RectF:
        return &interpolateRectF;
    case MoVariant::Rect:
        return &interpolateRect;
    case MoVariant::PointF:
        return &interpolatePointF;
    case MoVariant::Point:
        return &interpolatePoint;
    case MoVariant::SizeF:
        return &interpolateSizeF;
    case MoVariant::Size:
        return &interpolateSize;
    default:
        return &interpolateInvalid;
    }
}

MoVariant MoVariantAnimation::interpolateInvalid(const MoVariant &, const MoVariant &, double)
{
    return MoVariant();
}

void MoVariantAnimation::setKeyValueAt(double step, const MoVariant &value)
{
    if (step < 0 || step > 1)
        return;
    const int index = lowerBound(step);
    if (index == m_keyValues.size() || m_keyValues.at(index).step != step)
        m_keyValues.insert(index, KeyValue{step, value});
    else if (value.type() != MoVariant::Invalid)
        m_keyValues[index].value = value;
    else
        m_keyValues.remove(index);
    searchInterval(true);
}

void MoVariantAnimation::updateCurrentTime(int)
{
    searchInterval(false);
}

MoVariant MoVariantAnimation::interpolated(const MoVariant &from, const MoVariant &to,
                                           double progress) const
{
    return m_interpolator(from, to, progress);
}

int MoVariantAnimation::lowerBound(double step) const
{
    int low = 0, high = m_keyValues.size();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (m_keyValues.at(middle).step < step)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void MoVariantAnimation::searchInterval(bool force)
{
    const int count = m_keyValues.size();
    if (count < 2)
        return;
    const double progress = duration() == 0 ? 1.0 : static_cast<double>(currentTime()) / duration();
    const double p = m_easing.valueForProgress(progress);
    if (force || (m_intervalStart.step > 0 && p < m_intervalStart.step)
        || (m_intervalEnd.step < 1 && p > m_intervalEnd.step)) {
        const int it = lowerBound(p);
        if (it == 0) {
            if (m_keyValues.at(0).step == 0) {
                m_intervalStart = m_keyValues.at(0);
                m_intervalEnd = m_keyValues.at(1);
            } else {
                m_intervalStart = KeyValue{0, MoVariant()};
                m_intervalEnd = m_keyValues.at(0);
            }
        } else if (it == count) {
            const KeyValue &last = m_keyValues.at(count - 1);
            if (last.step == 1) {
                m_intervalStart = m_keyValues.at(count - 2);
                m_intervalEnd = last;
            } else {
                m_intervalStart = last;
                m_intervalEnd = KeyValue{1, MoVariant()};
            }
        } else {
            m_intervalStart = m_keyValues.at(it - 1);
            m_intervalEnd = m_keyValues.at(it);
        }
        const MoVariant::Type type = m_intervalStart.value.type();
        m_interpolator = m_intervalEnd.value.type() == type ? interpolatorFor(type)
                                                             : &interpolateInvalid;
    }
    const double local = (p - m_intervalStart.step) / (m_intervalEnd.step - m_intervalStart.step);
    m_currentValue = interpolated(m_intervalStart.value, m_intervalEnd.value, local);
    updateCurrentValue(m_currentValue);
}
