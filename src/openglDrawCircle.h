#ifndef OPENGLDRAWCIRCLE_H
#define OPENGLDRAWCIRCLE_H

class Vecteur2D;

// Draws a filled translucent red disc (colour 1, 0, 0, alpha 0.1) as one polygon of
// `pressison` segments around `vect`, in the current drawing coordinates; the turrets'
// range shows this way. Leaves the colour opaque white and every enable state untouched,
// so the translucency shows only where the caller has blending on.
void openglDrawCircle(const Vecteur2D& vect, const double& radius, const unsigned int& pressison);

#endif
