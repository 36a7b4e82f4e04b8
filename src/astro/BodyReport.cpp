#include "astro/BodyReport.h"

namespace astro {

void BodyReport::add(std::string label, std::string value)
{
    m_labels.push_back(std::move(label));
    m_values.push_back(std::move(value));
}

const std::string* BodyReport::find(const std::string& label) const
{
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i] == label)
            return &m_values[i];
    }
    return nullptr;
}

} // namespace astro
