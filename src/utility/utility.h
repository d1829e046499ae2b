#ifndef UTILITY_UTILITY_H
#define UTILITY_UTILITY_H

#include <cstddef>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Text of any streamable value with the stream's default formatting (42 gives "42").
template <class T>
std::string toString(const T& input)
{
    std::ostringstream stream;
    stream << input;
    return stream.str();
}

// Deletes every object the vector points to and nulls its slot. The length is kept so that
// indices held elsewhere stay meaningful; clearing is left to the owner.
template <class T>
void deletePointerInVector(std::vector<T*>& vect)
{
    for (T*& element : vect) {
        if (element != nullptr) {
            delete element;
            element = nullptr;
        }
    }
}

// Removes one element in constant time by moving the last element into its place, so the
// order of the others is not kept. A position at or past the end is ignored. A pointed-to
// object is not deleted.
template <class T>
void removeInVectorFromPosNoOrder(std::vector<T>& vect, const std::size_t& pos)
{
    if (pos >= vect.size()) {
        return;
    }
    if (pos + 1 != vect.size()) {
        std::swap(vect[pos], vect.back());
    }
    vect.pop_back();
}

#endif
