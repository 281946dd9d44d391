/*
 * Ties an overlay's lifetime to its drawing table: registering stores the id the table hands out,
 * and leaving, at the latest on destruction, gives it back.
 */
#include "movement/presentation/ElementoVisual.h"

#include "movement/presentation/IObjetos3D.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

IInterfazJuego* DarInterfazDe(const CMundo* mundo) {
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

CElementoVisual::~CElementoVisual() {
    Quitar();
}

int CElementoVisual::Registrar(IObjetos3D* tabla, int32_t clase) {
    // Must precede the assignments, since leaving needs the old table and id.
    Quitar();
    nId = -1;
    nClase = clase;
    pTabla = tabla;
    bSuspendido = 0;
    if (tabla) {
        nId = tabla->Registrar(this);
        bRegistrado = 1;
    }
    return 0;
}

void CElementoVisual::Quitar() {
    if (bRegistrado) {
        bRegistrado = 0;
        pTabla->Quitar(nId);
    }
}
