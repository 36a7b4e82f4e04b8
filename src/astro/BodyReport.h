#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace astro {

// The body window's two report columns: labels and values, always of equal length.
// An empty label leaves that line of the label column empty.
class BodyReport {
public:
    void add(std::string label, std::string value);
    std::size_t size() const { return m_labels.size(); }
    const std::vector<std::string>& labels() const { return m_labels; }
    const std::vector<std::string>& values() const { return m_values; }
    // The value of the first line with this label, or nullptr.
    const std::string* find(const std::string& label) const;

private:
    std::vector<std::string> m_labels;
    std::vector<std::string> m_values;
};

} // namespace astro
