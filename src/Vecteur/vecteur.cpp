/*
 * Implements vector arithmetic over one std::vector of doubles. The named methods do the work on
 * coords directly, after a size check where two operands must match, and return a new Vecteur. The
 * free operators are thin layers over them, except binary plus and minus, which copy the left
 * operand and apply the compound assignment. Checks come before any write, so a thrown Exception
 * leaves the operands as they were.
 */
#include "Vecteur/vecteur.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

#include "exception/exception.h"

Vecteur::Vecteur(std::vector<double> coordsPara) : coords(std::move(coordsPara)) {}

Vecteur::Vecteur(double size, double value)
{
    // 2^64 as a double: counts at or above it do not fit a size_t.
    constexpr double countLimit = static_cast<double>(std::numeric_limits<std::size_t>::max());
    // NaN fails the first comparison, so the cast, undefined for values a size_t cannot hold, is
    // never reached with it. A size of 2.9 passes and gives 2 coordinates, while -0.5 gives none.
    if (size >= 0.0 && size < countLimit) {
        coords.assign(static_cast<std::size_t>(size), value);
    }
}

Vecteur::Vecteur(const std::initializer_list<double>& liste) : coords(liste) {}

double Vecteur::coord(std::size_t x) const
{
    // The index is unsigned, so a negative value converted by a caller becomes huge and is refused
    // here too.
    if (x >= coords.size()) {
        RAISE_EXCEPTION(VECTEUR_READ_VALUE_INCORRECT);
    }
    return coords[x];
}

void Vecteur::setCoord(double val, std::size_t x)
{
    if (x >= coords.size()) {
        RAISE_EXCEPTION(VECTEUR_READ_VALUE_INCORRECT);
    }
    coords[x] = val;
}

void Vecteur::addDim(double x)
{
    // Grows this vector in place; FixeSizeVecteur overrides this method to throw, which keeps its
    // coordinate count fixed.
    coords.push_back(x);
}

std::string Vecteur::getPrintText() const
{
    return toString();
}

std::string Vecteur::toString() const
{
    std::ostringstream text;
    for (std::size_t i = 0; i < coords.size(); ++i) {
        text << coords[i];
        // The blank goes between coordinates only, so an empty vector gives an empty string and
        // {1, 2} gives "1 2".
        if (i + 1 != coords.size()) {
            text << ' ';
        }
    }
    return text.str();
}

void Vecteur::affiche() const
{
    std::cout << toString() << std::endl;
}

bool Vecteur::compare(const Vecteur& vectCompare) const
{
    // Different sizes are an error, not inequality: operator== and operator!= throw as well in
    // that case.
    if (coords.size() != vectCompare.coords.size()) {
        RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
    }
    for (std::size_t i = 0; i < coords.size(); ++i) {
        // A NaN coordinate makes a vector differ even from itself, while 0.0 and -0.0 count as
        // equal.
        if (coords[i] != vectCompare.coords[i]) {
            return false;
        }
    }
    return true;
}

Vecteur Vecteur::plus(const Vecteur& vectAutre) const
{
    // Checked first because the loop indexes both operands by this vector's size and would read
    // past the end of a shorter one.
    if (coords.size() != vectAutre.coords.size()) {
        RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
    }
    Vecteur result;
    result.coords.reserve(coords.size());
    for (std::size_t i = 0; i < coords.size(); ++i) {
        result.coords.push_back(coords[i] + vectAutre.coords[i]);
    }
    return result;
}

Vecteur Vecteur::moins(const Vecteur& vectAutre) const
{
    if (coords.size() != vectAutre.coords.size()) {
        RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
    }
    Vecteur result;
    result.coords.reserve(coords.size());
    for (std::size_t i = 0; i < coords.size(); ++i) {
        result.coords.push_back(coords[i] - vectAutre.coords[i]);
    }
    return result;
}

Vecteur Vecteur::oppose() const
{
    Vecteur result;
    result.coords.reserve(coords.size());
    for (double c : coords) {
        result.coords.push_back(-c);
    }
    return result;
}

Vecteur Vecteur::mult(double x) const
{
    Vecteur result;
    result.coords.reserve(coords.size());
    for (double c : coords) {
        result.coords.push_back(c * x);
    }
    return result;
}

double Vecteur::prodScal(const Vecteur& vectAutre) const
{
    if (coords.size() != vectAutre.coords.size()) {
        RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < coords.size(); ++i) {
        sum += coords[i] * vectAutre.coords[i];
    }
    return sum;
}

Vecteur Vecteur::prodVect(const Vecteur& vectAutre) const
{
    // The cross product is defined here for exactly three coordinates, so two equal sizes other
    // than 3 are refused as well.
    if (coords.size() != vectAutre.coords.size() || coords.size() != 3) {
        RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
    }
    const std::vector<double>& a = coords;
    const std::vector<double>& b = vectAutre.coords;
    Vecteur result;
    result.coords.reserve(3);
    for (std::size_t i = 0; i < 3; ++i) {
        // j and k are the two axes after i, in cyclic order, which gives each term its sign. For
        // (1, 0, 0) and (0, 1, 0), i = 2 uses j = 0 and k = 1, so the last coordinate is 1 * 1 - 0
        // * 0 = 1.
        const std::size_t j = (i + 1) % 3;
        const std::size_t k = (i + 2) % 3;
        result.coords.push_back(a[j] * b[k] - a[k] * b[j]);
    }
    return result;
}

Vecteur Vecteur::scale(const Vecteur& vectAutre) const
{
    if (coords.size() != vectAutre.coords.size()) {
        RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
    }
    Vecteur result;
    result.coords.reserve(coords.size());
    for (std::size_t i = 0; i < coords.size(); ++i) {
        result.coords.push_back(coords[i] * vectAutre.coords[i]);
    }
    return result;
}

double Vecteur::norme() const
{
    // The sum starts at zero, so an empty vector has length 0; (3, 4) gives 9 + 16 = 25, hence 5.
    double sum = 0.0;
    for (double c : coords) {
        sum += c * c;
    }
    return std::sqrt(sum);
}

Vecteur Vecteur::normalise() const
{
    const double n = norme();
    Vecteur result(*this);
    // Without this exit the inverse would be infinite, and zero times infinity would turn the
    // coordinates into NaN.
    if (n == 0.0) {
        return result;
    }
    const double inverse = 1.0 / n;
    for (double& c : result.coords) {
        c *= inverse;
    }
    return result;
}

double Vecteur::distance(const Vecteur& vectAutre) const
{
    if (coords.size() != vectAutre.coords.size()) {
        // A mismatch is reported by the difference itself, as every other caller of moins
        // sees it.
        moins(vectAutre);
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < coords.size(); ++i) {
        const double d = coords[i] - vectAutre.coords[i];
        sum += d * d;
    }
    return std::abs(std::sqrt(sum));
}

Vecteur Vecteur::compose(const Vecteur& vect) const
{
    Vecteur result;
    // Room for both parts is reserved at once, so the insertion does not reallocate. The sizes may
    // differ: 2 and 3 coordinates give 5.
    result.coords.reserve(coords.size() + vect.coords.size());
    result.coords.assign(coords.begin(), coords.end());
    result.coords.insert(result.coords.end(), vect.coords.begin(), vect.coords.end());
    return result;
}

Vecteur Vecteur::cut(std::size_t start, std::size_t length) const
{
    Vecteur result;
    // A length past the end fails on its first missing index; reserve no more than exists.
    result.coords.reserve(std::min(length, coords.size()));
    for (std::size_t i = 0; i < length; ++i) {
        // The checked read throws at the first index past the end, so a partial result is never
        // returned. A length of 0 gives an empty vector whatever start is.
        result.coords.push_back(coord(start + i));
    }
    return result;
}

Vecteur Vecteur::getSubVecteur(const std::size_t& strat, const std::size_t& finish) const
{
    Vecteur result;
    // Must come before the subtraction below, which would wrap around in unsigned arithmetic.
    if (strat > finish) {
        return result;
    }
    // The extra one accounts for the inclusive end: strat 1 and finish 3 on five coordinates
    // reserve 2 + 1 = 3.
    result.coords.reserve(std::min(finish - strat, coords.size()) + 1);
    for (std::size_t i = strat; i <= finish; ++i) {
        result.coords.push_back(coord(i));
    }
    return result;
}

Vecteur& Vecteur::operator+=(const Vecteur& vect)
{
    // Compared before the first addition, so a refused operand leaves this vector unmodified
    // rather than half updated.
    if (coords.size() != vect.coords.size()) {
        RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
    }
    for (std::size_t i = 0; i < coords.size(); ++i) {
        coords[i] += vect.coords[i];
    }
    return *this;
}

Vecteur& Vecteur::operator-=(const Vecteur& vect)
{
    if (coords.size() != vect.coords.size()) {
        RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
    }
    for (std::size_t i = 0; i < coords.size(); ++i) {
        coords[i] -= vect.coords[i];
    }
    return *this;
}

Vecteur operator+(const Vecteur& a, const Vecteur& b)
{
    Vecteur result(a);
    result += b;
    return result;
}

Vecteur operator-(const Vecteur& a, const Vecteur& b)
{
    Vecteur result(a);
    result -= b;
    return result;
}

double operator*(const Vecteur& a, const Vecteur& b)
{
    return a.prodScal(b);
}

Vecteur operator^(const Vecteur& a, const Vecteur& b)
{
    return a.prodVect(b);
}

Vecteur operator-(const Vecteur& a)
{
    return a.oppose();
}

Vecteur operator*(double k, const Vecteur& a)
{
    return a.mult(k);
}

Vecteur operator*(const Vecteur& a, double k)
{
    return k * a;
}

Vecteur operator/(const Vecteur& a, double k)
{
    // The inverse is rounded before the products are, so a coordinate can differ in its last
    // digits from a direct division by k.
    return a * (1.0 / k);
}

bool operator==(const Vecteur& a, const Vecteur& b)
{
    return a.compare(b);
}

bool operator!=(const Vecteur& a, const Vecteur& b)
{
    return !a.compare(b);
}

std::ostream& operator<<(std::ostream& stream, const Vecteur& a)
{
    return stream << a.toString();
}
