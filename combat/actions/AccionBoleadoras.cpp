/*
 * Makes part of a troop throw at an enemy troop and ends when the last throw is over. Iniciar
 * refuses a target already affected or under fire, then orders the attack; Lanzar hands out the
 * throws at step 1 and afterwards only waits for them. Ending the action removes throws still
 * pending.
 */
#include "combat/actions/AccionBoleadoras.h"

#include <algorithm>

#include "combat/ComportamientoTropa.h"
#include "defs/DefHabilidad.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

CAccionBoleadoras::~CAccionBoleadoras() { CAccionBoleadoras::End(); }

int CAccionBoleadoras::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    const int resultado = IniciarContraTropa(tropa, objetivo, nombre);
    if (resultado != 0) {
        return resultado;
    }
    CMundo* mundo = tropa->DarMundo();
    if (!objetivo || objetivo->TieneEfectoHabilidad(pDefHabilidad) ||
        (mundo && mundo->HayProyectilEntre(tropa, objetivo))) {
        return 1;
    }
    nTipo = ACCION_BOLEADORAS;
    OrdenAtaqueObjetivo();
    return 0;
}

void CAccionBoleadoras::End() {
    if (bInicializada && pTropa) {
        QuitarLanzamientos();
    }
    CAccionHabilidad::End();
}

int32_t CAccionBoleadoras::ContarLanzadores(const CTropa* objetivo) const {
    const int32_t mana = pTropa->DarMana();
    // With 12 mana of 40 and a target of 8 soldiers, 8 throw. At 40 of 40, a troop of 30 facing 50
    // sends all 30.
    const int32_t n =
        mana < pTropa->DarManaMaximo() ? mana : pTropa->DarUnidades().DarNumElementos();
    return std::min(n, objetivo->DarUnidades().DarNumElementos());
}

bool CAccionBoleadoras::Lanzar() {
    // After the throws are handed out, the action lasts as long as one soldier still has its
    // throw.
    if (nPaso != 1) {
        for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (TieneLanzamiento(nodo->elemento)) {
                return false;
            }
        }
        return true;
    }
    const CTropa* objetivo = DarObjetivo();
    if (!EmpezarLanzamiento(objetivo)) {
        return true;
    }
    int32_t lanzadores = ContarLanzadores(objetivo);
    // The first soldiers in the list throw, and the loop also stops at the end of the list if mana
    // allows more throwers than there are soldiers.
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo && lanzadores > 0;
         nodo = nodo->siguiente, lanzadores--) {
        DarLanzamiento(nodo->elemento);
    }
    return false;
}

int CAccionBoleadoras::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarHabilidad(archivo, contexto, [](CArchivo*, int*) {});
}
