/*
 * Gives the animals' brains their common base: the critter they steer, map questions asked with
 * that critter's own blocking masks, and the transfer steps for saving. Init keeps the critter
 * once the base has started; saving does not write the pointer, so loading takes it again from the
 * context. The map queries go through that pointer and answer false when the critter or its map is
 * missing, so a derived brain can ask without testing first. The transfers hand one result along,
 * which lets a derived block be written as a plain sequence.
 */
#include "troops/CerebroCritter.h"

#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/Movimiento.h"
#include "troops/Critter.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

int CCerebroCritter::Init(CCritter* nuevoCritter) {
    const int resultado = CCerebro::Init();
    if (resultado != 0) {
        // End is virtual, so a derived brain's own End runs here, before its Init has set its
        // fields; it must cope with that.
        End();
        return resultado;
    }
    critter = nuevoCritter;
    return 0;
}

int CCerebroCritter::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CCerebro::Serializar(archivo, contexto);
    }
    // The cast gives null when the context's unit is not a critter, and the load still succeeds;
    // the brain then has no critter.
    if (resultado == 0 && !archivo->Escribiendo()) {
        critter = dynamic_cast<CCritter*>(contexto->DarUnidad());
    }
    return resultado == 0 ? SaltarBloqueArchivo(archivo) : resultado;
}

CMundo* CCerebroCritter::DarMundoCritter() const {
    return critter ? critter->DarMundo() : nullptr;
}

bool CCerebroCritter::DentroDelMapa(const TVector2D& punto) const {
    const CMapaLogico* mapa = critter ? critter->DarMapa() : nullptr;
    return mapa && mapa->ContienePunto(punto);
}

CCritter* CCerebroCritter::BuscarCritter(int32_t id) const {
    return CCritter::Buscar(DarMundoCritter(), id);
}

// Without a critter, map or definition *salida stays untouched, so a caller that reads it after a
// false must have set it beforehand.
bool CCerebroCritter::TrazarLinea(const TVector2D& desde, const TVector2D& hasta,
                                  uint32_t terrenoExtra, TVector2D* salida) const {
    const CMapaLogico* mapa = critter ? critter->DarMapa() : nullptr;
    const TDefUnidad* definicion = critter ? critter->DarDefUnidad() : nullptr;
    if (!mapa || !definicion) {
        return false;
    }
    TVector2D ultimo = hasta;
    const bool libre = mapa->TrazarLinea(desde, hasta, definicion->flagsNoPasables | FLAG_NOPASABLE,
                                         definicion->mascaraTerreno | terrenoExtra, false, &ultimo,
                                         false);
    if (salida) {
        *salida = libre ? hasta : ultimo;
    }
    return libre;
}

bool CCerebroCritter::EsTransitable(const TVector2D& punto) const {
    const CMapaLogico* mapa = critter ? critter->DarMapa() : nullptr;
    const TDefUnidad* definicion = critter ? critter->DarDefUnidad() : nullptr;
    return mapa && definicion &&
           mapa->EsPuntoTransitable(punto, definicion->flagsNoPasables | FLAG_NOPASABLE,
                                    definicion->mascaraTerreno, false);
}

bool CCerebroCritter::EstaParado(const CCritter* critter) {
    const CMovimiento* movimiento = critter ? critter->DarMovimientoBase() : nullptr;
    return !movimiento || movimiento->DarEstado() == MOVIMIENTO_PARADO;
}

void CCerebroCritter::Pasar(CArchivo* archivo, int* resultado, int32_t* valor) {
    if (*resultado == 0 && archivo->SerializarEntero32(valor) != 0) {
        *resultado = 1;
    }
}

void CCerebroCritter::Pasar(CArchivo* archivo, int* resultado, float* valor) {
    if (*resultado == 0 && archivo->SerializarEntero32(valor) != 0) {
        *resultado = 1;
    }
}

// The byte travels as an int and is cut back to 8 bits; after an earlier failure the value comes
// back unchanged.
void CCerebroCritter::Pasar(CArchivo* archivo, int* resultado, uint8_t* valor) {
    int ancho = *valor;
    if (*resultado == 0 && archivo->SerializarByteEntero(&ancho) != 0) {
        *resultado = 1;
    }
    *valor = static_cast<uint8_t>(ancho);
}

void CCerebroCritter::Pasar(CArchivo* archivo, int* resultado, TVector2D* valor) {
    Pasar(archivo, resultado, &valor->x);
    Pasar(archivo, resultado, &valor->z);
}

void CCerebroCritter::CerrarBloque(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}
