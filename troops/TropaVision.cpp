// The troop's side of the fog of war and of its display: what it hands to its civilization's
// field of view and when, the cells it keeps so that its vision can be withdrawn, how every side
// sees its soldiers, the pointer highlight, the selection marks and the camera-view test.
#include "combat/ComportamientoTropa.h"
#include "combat/ControlUnidad.h"
#include "defs/DefUnidad.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/DepuracionTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IEscenarioVisual.h"
#include "world/IModoJuego.h"
#include "world/ITerrenoVisual.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// A troop on the ground leaves its withdrawn cells shown this many more ageing passes.
constexpr uint8_t kFadeTropa = 4;
// Calls a troop out of the camera view waits before it is projected again.
constexpr int32_t kEsperaFueraDeVista = 3;
// The pointer's highlight of this frame, which the frame's step ends.
constexpr uint32_t kMarcaPunteroFotograma = 0x10;
constexpr int32_t kResalteFuerte = 2;
constexpr int32_t kResalteDebil = 1;

bool VerTodo(const CMundo* mundo) {
    return mundo && FlagDepuracion(mundo->DarPalabraDepuracion(), DEPURACION_VER_TODO);
}

// The local player's map: the one that drives the terrain. The maps outlive the civilizations
// while a world unloads, so a troop destroyed then finds it without asking a civilization.
CMapaVisibilidad* MapaLocal(CMundo* mundo) {
    if (!mundo) {
        return nullptr;
    }
    CVectorDinamico<CMapaVisibilidad*>& mapas = mundo->DarMapasVisibilidad();
    for (int i = 0; i < mapas.DarNumElementos(); i++) {
        if (mapas[i]->ControlaTerreno()) {
            return mapas[i];
        }
    }
    return nullptr;
}

ITerrenoVisual* TerrenoDe(const CMundo* mundo) {
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    return escenario ? escenario->DarTerreno() : nullptr;
}

void Vaciar(CVectorDinamico<int32_t>* celdas) {
    // An empty vector takes no block, so this cannot fail.
    (void)celdas->Init(0, kPasoVectorDinamico);
}

// Every cell of the list shown or covered on the terrain.
void MarcarCeldas(ITerrenoVisual* terreno, const CVectorDinamico<int32_t>& celdas, bool descubrir) {
    for (int i = 0; i < celdas.DarNumElementos(); i++) {
        CMundo::MarcarCasillaTerreno(terreno, ColumnaCelda(celdas[i]), FilaCelda(celdas[i]),
                                     descubrir);
    }
}

}  // namespace

// --- vision ---

void CTropa::ActualizarVision() {
    CMundo* mundo = DarMundo();
    if (VerTodo(mundo) || !civilizacion || !civilizacion->DarMapaVisibilidad()) {
        return;
    }
    QuitarVision(true);
    const bool vuela = tipo && (tipo->flags & FLAG_VOLADORA) != 0;
    TVector3 punto = DarPosicion3D();
    if (vuela && unidades.DarNumElementos() == 1) {
        punto = unidades.DarCabeza()->elemento->DarPosicion3D();
    }
    uint32_t banderas = kVisionContar;
    banderas |= EstaEnMuralla() ? uint32_t{kVisionSobreMuralla} : 0u;
    banderas |= vuela ? uint32_t{kVisionVuela} : 0u;
    banderas |= tipo && (tipo->flags & FLAG_VISION_BOSQUES) != 0 ? uint32_t{kVisionBosques} : 0u;
    banderas |= civilizacion->DarMapaVisibilidad()->ControlaTerreno() ? uint32_t{kVisionTerreno}
                                                                       : 0u;
    PonerVision(punto, DarRadioVision(), banderas);
    (void)civilizacion->RevelarCampoVision(punto, radioVision, &celdasVision, &celdasMarcadas,
                                           banderas);
    CMapaVisibilidad* local = MapaLocal(mundo);
    if ((flags & FLAG_TROPA_REVELADA) != 0 && local) {
        // Shown to the local player by a script: its sight counts there too.
        RevelarCeldas(local);
        MarcarCeldas(local->DarTerreno(), celdasVision, true);
    }
}

void CTropa::QuitarVision(bool fade) {
    CMundo* mundo = DarMundo();
    if (VerTodo(mundo) || !civilizacion) {
        return;
    }
    const bool vuela = tipo && (tipo->flags & FLAG_VOLADORA) != 0;
    const uint8_t valorFade = fade && !vuela ? kFadeTropa : 0;
    CMapaVisibilidad* local = MapaLocal(mundo);
    if ((flags & FLAG_TROPA_REVELADA) != 0 && local) {
        OcultarCeldas(local, mundo->DarPalabraDepuracion());
    }
    civilizacion->RetirarCeldas(&celdasVision, &celdasMarcadas, valorFade);
}

bool CTropa::VeCeldaDePuerta(const CPuerta* puerta) const {
    const CMapaLogico* mapa = DarMapa();
    for (int i = 0; mapa && i < celdasVision.DarNumElementos(); i++) {
        const int x = ColumnaCelda(celdasVision[i]);
        const int z = FilaCelda(celdasVision[i]);
        if (mapa->ContieneCasilla(x, z) && (mapa->DarPalabra(x, z, false) & FLAG_PUERTA) != 0 &&
            mapa->DarPuertaEnPunto(TVector2D{static_cast<float>(x), static_cast<float>(z)}) ==
                puerta) {
            return true;
        }
    }
    return false;
}

bool CTropa::EnZonaCegadoraAjena() const {
    const CMundo* mundo = DarMundo();
    const TVector3& punto = DarPosicion3D();
    if (!mundo || !civilizacion || punto.x < 0.0f || punto.z < 0.0f) {
        return false;
    }
    return mundo->EnZonaCegadoraAjena(civilizacion->DarIndice(), static_cast<int>(punto.x),
                                      static_cast<int>(punto.z));
}

void CTropa::OlvidarCeldasVision() {
    Vaciar(&celdasVision);
    Vaciar(&celdasMarcadas);
}

void CTropa::AplicarTerrenoCeldas(int32_t valor) {
    ITerrenoVisual* terreno = TerrenoDe(DarMundo());
    MarcarCeldas(terreno, celdasVision, valor != 0);
    MarcarCeldas(terreno, celdasMarcadas, valor != 0);
}

// --- how the sides see it ---

void CTropa::ActualizarVisibilidad(const CMapaVisibilidad* mapaLocal, bool verTodo,
                                   bool verOcultas) {
    // A world without visibility maps keeps no fog of war: the masks stay as they were set.
    if (!DarMundo() || DarMundo()->DarMapasVisibilidad().DarNumElementos() == 0) {
        return;
    }
    PonerMascaraVisibilidad(civilizacion ? static_cast<uint16_t>(civilizacion->DarMascara()) : 0);
    // The soldiers count themselves in as they are shown in this pass.
    ReiniciarUnidadesMostradas();
    const TVistaTropa vista = LeerVistaTropa(this);
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        // A soldier on its way to another troop still answers to that one.
        unidad->ActualizarVisibilidad(
            unidad->DarTropa() == this ? vista : LeerVistaTropa(unidad->DarTropa()), mapaLocal,
            verTodo, verOcultas);
    }
    // An attacker is always seen by the side it attacks.
    const CEnte* objetivo = nullptr;
    if (comportamiento && comportamiento->TieneObjetivo() &&
        (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0 && DarMundo()) {
        objetivo = DarMundo()->DarTablaEntes().BuscarHandle(comportamiento->DarIdObjetivoActual());
    }
    const CCivilizacion* atacada = objetivo && objetivo->DarTipo() == TIPO_TROPA
                                       ? objetivo->DarCivilizacion()
                                       : nullptr;
    if (atacada && atacada->DarIndice() >= 0) {
        const uint16_t bit = static_cast<uint16_t>(atacada->DarMascara());
        for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
            CUnidad* unidad = it.DarElemento();
            if ((unidad->DarMascaraVisibilidad() & bit) == 0) {
                unidad->CambiarVisibilidadCivilizacion(true, atacada->DarIndice(), mapaLocal);
            }
        }
    }
    if (peticionResalte != 0) {
        marcas |= kMarcaResaltePuntero;
    }
}

bool CTropa::AlgunaUnidadVisiblePara(int jugador) const {
    if (VerTodo(DarMundo())) {
        return true;
    }
    if (jugador < 0 || jugador >= 16) {
        return false;
    }
    const uint16_t bit = static_cast<uint16_t>(1u << jugador);
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if ((nodo->elemento->DarMascaraVisibilidad() & bit) != 0) {
            return true;
        }
    }
    return false;
}

// --- display ---

void CTropa::Resaltar(bool fuerte) {
    if ((flags & FLAG_TROPA_SIN_RESALTE) != 0 || TieneObjetivo()) {
        return;
    }
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CCuerpoUnidad* cuerpo = nodo->elemento->DarCuerpo()) {
            cuerpo->Resaltar(fuerte ? kResalteFuerte : kResalteDebil);
        }
    }
    marcas |= kMarcaResaltadaTick;
}

void CTropa::ResaltarCuerpos(bool activo) {
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CCuerpoUnidad* cuerpo = nodo->elemento->DarCuerpo()) {
            cuerpo->PonerSeleccionada(activo);
        }
    }
}

bool CTropa::ComprobarEnVista(const IRenderContext* contexto) {
    if (esperaVista > 0) {
        esperaVista--;
        if (esperaVista > 0 && (marcas & kMarcaEnVista) == 0) {
            return false;
        }
    }
    TPuntoPantalla pantalla;
    const bool enVista = contexto && contexto->ProyectarPunto(DarPosicion3D(), &pantalla);
    marcas = enVista ? marcas | kMarcaEnVista : marcas & ~kMarcaEnVista;
    esperaVista = enVista ? 0 : kEsperaFueraDeVista;
    return true;
}

void CTropa::ActualizarInterpolado(float a, float b) {
    if ((marcas & kMarcaResaltePuntero) != 0 || control.EstaTransformando()) {
        if (cuerpoDepuracion) {
            cuerpoDepuracion->ActualizarInterpolado(a, b);
        }
        if (comportamiento) {
            comportamiento->ActualizarInterpolado(a, b);
        }
    }
    // Every frame: the soldier's body places and shows its model only here, and each soldier
    // skips the step itself while it is neither shown nor visible.
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->ActualizarInterpolado(a, b);
    }
    if (proyectil) {
        proyectil->Dibujar(a, b);
    }
    marcas &= ~kMarcaPunteroFotograma;
}

void CTropa::DibujarDepuracion(IRenderContext* contexto) const {
    const CMundo* mundo = DarMundo();
    if (!mundo || !FlagDepuracion(mundo->DarPalabraDepuracion(), DEPURACION_CRITTERS)) {
        return;
    }
    if (cuerpoDepuracion) {
        cuerpoDepuracion->DibujarDepuracion(contexto);
    }
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->DibujarCuerpo(contexto);
    }
}

bool CTropa::AlgunaUnidadActiva() const {
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CControlUnidad* suyo = nodo->elemento->DarControl();
        if (suyo && suyo->EstaActivo()) {
            return true;
        }
    }
    return false;
}
