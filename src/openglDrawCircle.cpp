#include "openglDrawCircle.h"

#include <GL/gl.h>

#include <cmath>

#include "Vecteur/Vecteur2D.h"

void openglDrawCircle(const Vecteur2D& vect, const double& radius, const unsigned int& pressison) {
    const double x = vect[0];
    const double y = vect[1];
    glPushMatrix();
    glColor4d(1.0, 0.0, 0.0, 0.1);
    glBegin(GL_POLYGON);
    for (unsigned int i = 0; i < pressison; ++i) {
        const double a = i * 6.283185307179586 / pressison;
        glVertex2d(x + radius * std::cos(a), y + radius * std::sin(a));
    }
    // Closes the outline exactly on the first point whatever rounding cos and sin gave.
    glVertex2d(x + radius, y);
    glEnd();
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glPopMatrix();
}
