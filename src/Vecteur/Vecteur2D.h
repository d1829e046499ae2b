#ifndef VECTEUR_VECTEUR2D_H
#define VECTEUR_VECTEUR2D_H

#include <initializer_list>
#include <vector>

#include "Vecteur/FixeSizeVecteur.h"
#include "Vecteur/vecteur.h"

// The 2-D vector of every position, size and direction: coordinate 0 is x, 1 is y.
// Arithmetic results are plain Vecteur values that convert back here implicitly, with a
// size check.
class Vecteur2D : public FixeSizeVecteur<2> {
public:
    Vecteur2D();
    explicit Vecteur2D(const double& value);
    Vecteur2D(const double& c1, const double& c2);
    Vecteur2D(const std::vector<double>& coords);
    Vecteur2D(const Vecteur& vect);
    // Takes over the coordinates of a temporary result, see FixeSizeVecteur.
    Vecteur2D(Vecteur&& vect);
    Vecteur2D(const FixeSizeVecteur<2>& vect);
    Vecteur2D(const Vecteur2D& vect) = default;
    Vecteur2D(const std::initializer_list<double>& liste);
    Vecteur2D& operator=(const Vecteur2D& vect) = default;
    ~Vecteur2D() override = default;

    // x = cos(angle) × norme, y = sin(angle) × norme, with angle in radians.
    void setFormPolar(const double& norme, const double& angle);
    // Direction in degrees, in [-90, 270); the null vector gives -90.
    double getAngle() const;
    // The angle in degrees brought into (-180, 180].
    static double normaliserAngle(double degre);
};

#endif
