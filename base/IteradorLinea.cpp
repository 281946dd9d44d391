/*
 * Walks a line in integers: the major axis moves on every step, and the sign of decision tells
 * whether the minor one moves too. Init leaves the decision terms to Primero, which must therefore
 * run before Siguiente; calling it again restarts the walk.
 */
#include "base/IteradorLinea.h"

#include <cstdlib>

int CIteradorLinea::Init(const TCelda& desde, const TCelda& hasta) {
    inicio = desde;
    fin = hasta;
    actual = desde;
    pasoX = desde.x < hasta.x ? 1 : -1;
    pasoZ = desde.z < hasta.z ? 1 : -1;
    absDx = std::abs(int64_t(hasta.x) - desde.x);
    absDz = std::abs(int64_t(hasta.z) - desde.z);
    mayorX = absDz < absDx;
    terminado = false;
    inicializado = true;
    return 0;
}

void CIteradorLinea::Primero(TCelda* out) {
    const int64_t mayor = mayorX ? absDx : absDz;
    const int64_t menor = mayorX ? absDz : absDx;
    incrementoQuieto = 2 * menor;
    incrementoPaso = 2 * (menor - mayor);
    // From (0, 0) to (5, 2) this is -1, and the cells after the start are (1, 0), (2, 1), (3, 1),
    // (4, 2), (5, 2).
    decision = 2 * menor - mayor;
    actual = inicio;
    terminado = false;
    *out = actual;
}

bool CIteradorLinea::Siguiente(TCelda* out) {
    int32_t& principal = mayorX ? actual.x : actual.z;
    int32_t& secundario = mayorX ? actual.z : actual.x;
    int32_t finPrincipal = mayorX ? fin.x : fin.z;
    if (terminado || !inicializado || principal == finPrincipal) {
        terminado = true;
        return false;
    }
    if (decision < 0) {
        decision += incrementoQuieto;
    } else {
        decision += incrementoPaso;
        secundario += mayorX ? pasoZ : pasoX;
    }
    principal += mayorX ? pasoX : pasoZ;
    *out = actual;
    return true;
}
