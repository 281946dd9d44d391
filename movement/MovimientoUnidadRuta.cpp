// A walking soldier's route: straight on open ground; through fortresses it goes by their
// accesses, stairs and wall chains, with a stop wherever it climbs. While a plan is built the
// route list holds the whole way, from the soldier's position to the target, and every leg's
// handler inserts its points just before the leg's end.
#include <cmath>
#include <new>

#include "map/AccesoMuralla.h"
#include "base/Geometria.h"
#include "map/BuscadorRutaMuralla.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoUnidad.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "defs/DefUnidad.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/TablaEntes.h"

namespace {

// Route points closer than this on both axes are one.
constexpr float kPuntoRepetido = 0.001f;
constexpr float kMismoPunto = 1e-6f;
// Legs a plan may take: each enters, leaves or climbs once, so a real way needs far fewer.
constexpr int kMaxTramosRuta = 16;

// The structure an access records for a soldier leaving through it: its second id, else its
// first.
int32_t EstructuraDeAcceso(const TAccesoMuralla& acceso) {
    return acceso.extra != -1 ? acceso.extra : acceso.handle;
}

}  // namespace

bool CMovimientoUnidad::PlanificarRuta(const TVector2D& punto, int32_t idMuralla) {
    CMapaLogico* mapa = pUnidad->DarMapa();
    CMuralla* destino = mapa && idMuralla != -1 ? mapa->BuscarMurallaPorId(idMuralla) : nullptr;
    VaciarPuntos();
    const CTropa* tropa = DarTropa();
    if (pMuralla && tropa && TropaConCarroDe(tropa->DarIdTropaObjetivo()) &&
        !TropaConCarroDe(pUnidad->DarIdTropaObjetivo())) {
        // A troop boards its carrier from the walls over the carrier's ramp, which carriers do
        // not lower yet: the soldier stays.
        Parar();
        return false;
    }
    if ((pUnidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) != 0) {
        vPuntoObjetivo = punto;
        return true;
    }
    const CCivilizacion* civilizacion = tropa ? tropa->DarCivilizacion() : nullptr;
    const TCodigoTramo clase = ClasificarTramo(pUnidad->DarPosicion2D(), DarIdMuralla(), punto,
                                               idMuralla, mapa, civilizacion);
    if (clase == TRAMO_SUELO) {
        vPuntoObjetivo = punto;
        return true;
    }
    // A way that cannot be passed stops the soldier where he stands instead of letting him
    // walk on to the target of his last walk.
    if (clase == TRAMO_IMPOSIBLE) {
        Parar();
        return false;
    }
    if (!lPuntosRuta.Anyadir(pUnidad->DarPosicion2D()) || !lPuntosRuta.Anyadir(punto)) {
        return false;
    }
    return RecorrerTramos(idMuralla, destino) && EmpezarRuta();
}

bool CMovimientoUnidad::RecorrerTramos(int32_t idDestino, CMuralla* destino) {
    CMapaLogico* mapa = pUnidad->DarMapa();
    const CTropa* tropa = DarTropa();
    const CCivilizacion* civilizacion = tropa ? tropa->DarCivilizacion() : nullptr;
    CMuralla* actual = pMuralla;
    for (int i = 0; i < kMaxTramosRuta && lPuntosRuta.DarNumElementos() >= 2; i++) {
        TNodoPunto* fin = lPuntosRuta.DarCola();
        const TVector2D inicio = fin->anterior->elemento;
        const int antes = lPuntosRuta.DarNumElementos();
        const TCodigoTramo clase =
            ClasificarTramo(inicio, actual ? actual->id : -1, fin->elemento, idDestino, mapa,
                            civilizacion);
        switch (clase) {
        case TRAMO_SUELO:
            return true;
        case TRAMO_MURALLAS:
            RutaEntreMurallas(actual, destino, fin);
            actual = destino;
            break;
        case TRAMO_ENTRAR_FORTALEZA:
            if (CMuralla* usada = RutaEntrarFortaleza(mapa->DarFortalezaEnPunto(fin->elemento), fin)) {
                actual = usada;
            }
            break;
        case TRAMO_SALIR_FORTALEZA:
            RutaSalirFortaleza(mapa->DarFortalezaEnPunto(inicio), actual, fin);
            actual = nullptr;
            break;
        case TRAMO_SUBIR_MURALLA:
            RutaSubirMuralla(mapa->DarFortalezaEnPunto(inicio), destino, fin);
            actual = destino;
            break;
        case TRAMO_BAJAR_MURALLA:
            RutaBajarMuralla(mapa->DarFortalezaEnPunto(inicio), actual, fin);
            actual = nullptr;
            break;
        case TRAMO_IMPOSIBLE:
            Parar();
            return false;
        }
        if (lPuntosRuta.DarNumElementos() == antes) {
            return true;
        }
    }
    return true;
}

// The start leaves the route and its next point becomes the target; a climb there starts at once.
bool CMovimientoUnidad::EmpezarRuta() {
    if (lPuntosRuta.DarNumElementos() <= 1) {
        return true;
    }
    lPuntosRuta.QuitarNodo(lPuntosRuta.DarCabeza());
    return TomarSiguientePunto(true);
}

// --- legs ---

void CMovimientoUnidad::RutaEntreMurallas(const CMuralla* desde, const CMuralla* hasta,
                                          TNodoPunto* antesDe) {
    if (!desde || !hasta || desde == hasta || desde->BuscarUnionCon(hasta)) {
        return;
    }
    CBuscadorRutaMuralla buscador;
    (void)buscador.Init(pUnidad->DarMapa());
    CListaPasosMuralla pasos;
    if (!buscador.Buscar(const_cast<CMuralla*>(desde), const_cast<CMuralla*>(hasta),
                         antesDe->elemento, &pasos)) {
        return;
    }
    for (const TNodoLista<TPasoRutaMuralla>* nodo = pasos.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const TPasoRutaMuralla& paso = nodo->elemento;
        const TVector2D previo = antesDe->anterior->elemento;
        if (std::fabs(paso.punto.x - previo.x) >= kPuntoRepetido ||
            std::fabs(paso.punto.z - previo.z) >= kPuntoRepetido) {
            InsertarPunto(paso.punto, antesDe);
        }
        if (paso.acceso) {
            InsertarPunto(paso.acceso->puntoB, antesDe);
            AnyadirParada(paso.acceso->puntoB, paso.hasta, -1);
        }
    }
}

CMuralla* CMovimientoUnidad::RutaEntrarFortaleza(const CFortaleza* fortaleza, TNodoPunto* destino) {
    const TVector2D inicio = destino->anterior->elemento;
    const TClaseMovimiento clase{DarMascaraCasillas(), DarMascaraTerrenos(), 0};
    const int32_t jugador = DarJugador();
    const CPuerta* puerta = nullptr;
    const TAccesoMuralla* acceso = BuscarAccesoCercano(inicio, fortaleza, clase, jugador,
                                                       pUnidad->DarMapa(), &puerta, false);
    const CEstructura* torre =
        BuscarTorreCercana(inicio, fortaleza, clase, jugador, false, pUnidad->DarMapa());
    // A tower nearer than any access takes the soldier in itself.
    if (!acceso || (torre && DistanciaPlano2(torre->DarPosicion2D(), inicio) <
                                 DistanciaPlano2(acceso->puntoB, inicio))) {
        return nullptr;
    }
    RutaPorAcceso(*acceso, puerta ? puerta->DarHandle() : -1, destino);
    return acceso->muralla;
}

void CMovimientoUnidad::RutaPorAcceso(const TAccesoMuralla& acceso, int32_t idEstructura,
                                      TNodoPunto* destino) {
    InsertarPunto(acceso.puntoB, destino);
    InsertarPunto(acceso.puntoA, destino);
    if (acceso.tipo != ACCESO_ESCALA) {
        AnyadirParada(acceso.puntoA, acceso.muralla, -1);
        return;
    }
    // Off a ladder the soldier steps a unit onto the walkway before it walks on.
    AnyadirParada(acceso.puntoA, acceso.muralla, idEstructura);
    const float modulo = acceso.direccion.Modulo();
    const TVector2D unitaria =
        modulo < kMismoPunto ? TVector2D{} : acceso.direccion.Escalar(1.0f / modulo);
    const TVector2D dentro = acceso.puntoA.Diferencia(unitaria);
    InsertarPunto(dentro, destino);
    AnyadirParada(dentro, acceso.muralla, -1);
}

void CMovimientoUnidad::RutaSalirFortaleza(const CFortaleza* fortaleza, const CMuralla* actual,
                                           TNodoPunto* destino) {
    if (!actual) {
        // On the ground inside, the way out is on the ground.
        return;
    }
    const TVector2D inicio = destino->anterior->elemento;
    const TClaseMovimiento clase{DarMascaraCasillas(), DarMascaraTerrenos(), 0};
    const CPuerta* puerta = nullptr;
    const TAccesoMuralla* acceso = BuscarAccesoCercano(inicio, fortaleza, clase, DarJugador(),
                                                       pUnidad->DarMapa(), &puerta, false);
    if (!acceso) {
        RutaBajarMuralla(fortaleza, actual, destino);
        return;
    }
    if (acceso->muralla != actual) {
        // Along the walls to the access: its top is the chain's goal, then it goes again.
        InsertarPunto(acceso->puntoA, destino);
        TNodoPunto* cima = destino->anterior;
        RutaEntreMurallas(actual, acceso->muralla, cima);
        lPuntosRuta.QuitarNodo(cima);
    }
    RutaSalirPorAcceso(*acceso, puerta ? puerta->DarHandle() : -1, destino);
    nIdPaso = EstructuraDeAcceso(*acceso);
}

void CMovimientoUnidad::RutaSalirPorAcceso(const TAccesoMuralla& acceso, int32_t idEstructura,
                                           TNodoPunto* destino) {
    InsertarPunto(acceso.puntoA, destino);
    InsertarPunto(acceso.puntoB, destino);
    if (acceso.tipo == ACCESO_TORRE_ASEDIO) {
        InsertarPunto(acceso.puntoB, destino);
        AnyadirParada(acceso.puntoB, acceso.muralla, -1);
    } else {
        AnyadirParada(acceso.puntoA, acceso.muralla, idEstructura);
    }
    AnyadirParada(acceso.puntoB, nullptr, idEstructura);
}

void CMovimientoUnidad::RutaSubirMuralla(const CFortaleza* fortaleza, const CMuralla* hasta,
                                         TNodoPunto* destino) {
    const TAccesoMuralla* escalera = EscaleraCercana(fortaleza, hasta, destino);
    if (!escalera) {
        return;
    }
    InsertarPunto(escalera->puntoB, destino);
    InsertarPunto(escalera->puntoA, destino);
    AnyadirParada(escalera->puntoA, escalera->muralla, -1);
    RutaEntreMurallas(escalera->muralla, hasta, destino);
}

void CMovimientoUnidad::RutaBajarMuralla(const CFortaleza* fortaleza, const CMuralla* actual,
                                         TNodoPunto* destino) {
    const TAccesoMuralla* escalera = EscaleraCercana(fortaleza, actual, destino);
    if (!escalera) {
        return;
    }
    InsertarPunto(escalera->puntoA, destino);
    TNodoPunto* cima = destino->anterior;
    InsertarPunto(escalera->puntoB, destino);
    AnyadirParada(escalera->puntoB, nullptr, -1);
    if (escalera->muralla != actual) {
        RutaEntreMurallas(actual, escalera->muralla, cima);
    }
}

// The stairs nearest along the walls from the section, else the fortress's nearest free ones to
// the leg's start.
const TAccesoMuralla* CMovimientoUnidad::EscaleraCercana(const CFortaleza* fortaleza,
                                                         const CMuralla* muralla,
                                                         const TNodoPunto* destino) const {
    const TClaseMovimiento clase{DarMascaraCasillas(), DarMascaraTerrenos(), 0};
    return BuscarEscaleraCercana(muralla, nullptr, destino->anterior->elemento, fortaleza, clase,
                                 pUnidad->DarMapa());
}

// --- boarding ---

void CMovimientoUnidad::SubirAContenedor(int32_t idTropa, const TVector2D& punto) {
    const CTropa* contenedora = TropaConCarroDe(idTropa);
    if (!contenedora) {
        Parar();
        return;
    }
    // The carrier's ramp, the wall section it ends on, comes with the carriers' boarding.
    (void)MoverA(punto, -1);
    const TVector2D rampa = contenedora->DarPosicion2D();
    AnyadirParada(rampa, nullptr, -1);
    (void)lPuntosRuta.Anyadir(rampa);
    const TDefUnidad* tipo = contenedora->DarDefUnidad();
    fAlturaObjetivo = tipo ? tipo->alturaRampa : 0.0f;
}

// --- helpers ---

void CMovimientoUnidad::InsertarPunto(const TVector2D& punto, TNodoPunto* antesDe) {
    (void)lPuntosRuta.InsertarAntes(punto, antesDe);
}

void CMovimientoUnidad::AnyadirParada(const TVector2D& punto, CMuralla* muralla,
                                      int32_t idEstructura) {
    auto* parada = new (std::nothrow) TParadaRuta{punto, muralla, idEstructura};
    if (parada && !lParadas.Anyadir(parada)) {
        delete parada;
    }
}

int32_t CMovimientoUnidad::DarJugador() const {
    const CTropa* tropa = DarTropa();
    const CCivilizacion* civilizacion = tropa ? tropa->DarCivilizacion() : nullptr;
    return civilizacion ? civilizacion->DarJugador() : -1;
}
