#pragma once
// What the readers of the mission file's blocks share: a sub-block reader that reads one block
// with its own keyword table and reads on to the block's end when it goes, and the value forms
// the blocks use.
#include "base/LectorDatos.h"
#include "base/Vector3.h"

// Room of a word value of the mission file.
constexpr int kTamPalabraMision = kTamTokenLector;

class CBloqueMision {
public:
    template <int N>
    CBloqueMision(CLectorDatos* padre, const TPalabraClave (&tabla)[N]) {
        abierto = lector.AbrirBloque(padre) == 0;
        if (abierto) {
            lector.RegistrarPalabrasClave(tabla, N);
        }
    }
    ~CBloqueMision() { lector.Cerrar(true); }
    CBloqueMision(const CBloqueMision&) = delete;
    CBloqueMision& operator=(const CBloqueMision&) = delete;

    bool Abierto() const { return abierto; }
    CLectorDatos* operator->() { return &lector; }
    CLectorDatos* Lector() { return &lector; }

private:
    CLectorDatos lector;
    bool abierto = false;
};

// A word value: the next token, cut to the buffer; a keyword or brace that follows reads as empty.
inline void LeerPalabraMision(CLectorDatos* lector, char* destino, int tamano) {
    lector->LeerToken(destino, tamano, false);
}

// Three floats x y z, 0 for each missing one.
inline TVector3 LeerPunto3Mision(CLectorDatos* lector) {
    float punto[3];
    lector->LeerVector3(punto);
    return CrearVector3(punto[0], punto[1], punto[2]);
}
