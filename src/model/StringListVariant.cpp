#include "model/StringListVariant.h"

QVariantList StringListVariant::variants(const QStringList& list)
{
    return QVariantList(list.cbegin(), list.cend());
}

QVariant StringListVariant::of(const QStringList& list)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Lists that still share their data compare at once.
    if (m_value.isValid() && list == m_list) {
        m_list = list;  // shared from now on
        return m_value;
    }
    m_list = list;
    m_value = variants(list);
    return m_value;
}

void StringListVariant::seed(const QStringList& list, const QVariant& value)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_list = list;
    m_value = value;
}
