#ifndef VECTEUR_VECTEUR_H
#define VECTEUR_VECTEUR_H

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

// Misuse of a vector raises one of these kinds; including the catalogue here keeps it built
// before the globals of any file that uses vectors.
#include "exception/exceptionTypeDef.h"

// A vector of any number of doubles. Arithmetic builds new plain Vecteur values; misuse
// (mismatched sizes, an index past the end) throws an Exception and leaves the operands
// unchanged. Equality is exact, with no tolerance.
class Vecteur {
public:
    Vecteur() = default;
    explicit Vecteur(std::vector<double> coordsPara);
    // A count given as a double, truncated toward zero. A negative, NaN or infinite count
    // (or one too large for size_t) gives an empty vector instead of undefined behaviour.
    explicit Vecteur(double size, double value);
    Vecteur(const std::initializer_list<double>& liste);

    Vecteur(const Vecteur&) = default;
    Vecteur(Vecteur&&) = default;
    Vecteur& operator=(const Vecteur&) = default;
    Vecteur& operator=(Vecteur&&) = default;

    std::size_t size() const { return coords.size(); }
    // Checked read: x must be below size().
    double coord(std::size_t x) const;

    // Checked write: x must be below size().
    virtual void setCoord(double val, std::size_t x);
    virtual void addDim(double x);
    virtual std::string getPrintText() const;
    // Unchecked access for the hot paths: pos below size() is the caller's duty.
    virtual double& operator[](std::size_t pos) { return coords[pos]; }
    virtual const double& operator[](std::size_t pos) const { return coords[pos]; }
    virtual ~Vecteur() = default;

    // The coordinates separated by single blanks, default stream formatting.
    std::string toString() const;
    void affiche() const;

    bool compare(const Vecteur& vectCompare) const;
    Vecteur plus(const Vecteur& vectAutre) const;
    Vecteur moins(const Vecteur& vectAutre) const;
    Vecteur oppose() const;
    Vecteur mult(double x) const;
    double prodScal(const Vecteur& vectAutre) const;
    // Cross product of two 3-D vectors.
    Vecteur prodVect(const Vecteur& vectAutre) const;
    // Coordinate-wise product.
    Vecteur scale(const Vecteur& vectAutre) const;
    double norme() const;
    // The unit vector of the same direction; the null vector comes back unchanged.
    Vecteur normalise() const;
    // Same value as moins(vectAutre).norme(), without building the difference: collision
    // tests call it for many pairs every frame.
    double distance(const Vecteur& vectAutre) const;
    // This followed by the coordinates of vect.
    Vecteur compose(const Vecteur& vect) const;
    // length coordinates from start.
    Vecteur cut(std::size_t start, std::size_t length) const;
    // Coordinates strat to finish inclusive; empty when strat > finish.
    Vecteur getSubVecteur(const std::size_t& strat, const std::size_t& finish) const;

    Vecteur& operator+=(const Vecteur& vect);
    Vecteur& operator-=(const Vecteur& vect);

private:
    std::vector<double> coords;
};

Vecteur operator+(const Vecteur& a, const Vecteur& b);
Vecteur operator-(const Vecteur& a, const Vecteur& b);
// Dot product.
double operator*(const Vecteur& a, const Vecteur& b);
// Cross product.
Vecteur operator^(const Vecteur& a, const Vecteur& b);
Vecteur operator-(const Vecteur& a);
Vecteur operator*(double k, const Vecteur& a);
Vecteur operator*(const Vecteur& a, double k);
// Multiplies by 1 / k; a zero k gives infinite or NaN coordinates.
Vecteur operator/(const Vecteur& a, double k);
bool operator==(const Vecteur& a, const Vecteur& b);
bool operator!=(const Vecteur& a, const Vecteur& b);
std::ostream& operator<<(std::ostream& stream, const Vecteur& a);

#endif
