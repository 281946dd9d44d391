// The interface's entity references, the selection, the selection groups and the on-screen
// markers of the soldiers and structures drawn in the frame.
#include <algorithm>
#include <cmath>

#include "defs/DefUnidad.h"
#include "gui/ControlGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/BotonGrupoSeleccion.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/ResolverEnte.h"
#include "movement/presentation/IconosTropa.h"
#include "platform/KeyCodes.h"
#include "render/draw/RenderContext.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kCajaSoldado = 4;
const std::vector<int32_t> kGrupoVacio;

bool Contiene(const std::vector<TRefEnte*>& lista, const TRefEnte* ref) {
    return std::find(lista.begin(), lista.end(), ref) != lista.end();
}

// The reference kind an entity type code registers as: structures register with their entity
// type (4) or their reference kind (2).
int32_t TipoRef(int32_t tipo) {
    switch (tipo) {
    case TIPO_TROPA: return REF_TROPA;
    case TIPO_EA:
    case REF_ESTRUCTURA: return REF_ESTRUCTURA;
    default: return REF_SOLDADO;
    }
}

// How far in front of the eye of the context's view a point stands.
float ProfundidadEnVista(const CRenderContext* contexto, const TVector3& punto) {
    const CVista* vista = contexto->DarVista();
    if (vista == nullptr) return 0.0f;
    TVector3 enVista;
    punto.TransformarPunto(vista->DarVista(), &enVista);
    return enVista.z;
}

}  // namespace

// --- registration ---

TRefEnte* CInterfazJuego::BuscarRef(int32_t id, int32_t tipo) const {
    for (const auto& ref : refsEntes) {
        if (ref->id == id && ref->tipo == tipo) return ref.get();
    }
    return nullptr;
}

// An entity registered again keeps its one reference: a second record could never be
// forgotten and would stay selected.
TRefEnte* CInterfazJuego::RegistrarRef(int32_t id, int32_t tipo, bool conMarcador) {
    if (TRefEnte* existente = BuscarRef(id, tipo)) return existente;
    refsEntes.push_back(std::make_unique<TRefEnte>(TRefEnte{id, tipo}));
    TRefEnte* ref = refsEntes.back().get();
    if (tipo == REF_TROPA) refsTropas.push_back(ref);
    if (conMarcador) entesConMarcador.push_back(ref);
    return ref;
}

void CInterfazJuego::RegistrarEnte(int32_t id, int32_t tipo, int32_t flag) {
    static_cast<void>(RegistrarRef(id, TipoRef(tipo), flag != 0));
}

void* CInterfazJuego::RegistrarUnidad(int32_t id) {
    return RegistrarRef(id, REF_SOLDADO, true);
}

void CInterfazJuego::QuitarDeLista(std::vector<TRefEnte*>& lista, const TRefEnte* ref) {
    lista.erase(std::remove(lista.begin(), lista.end(), ref), lista.end());
}

// The handle a soldier was given names its reference; without one (or with one this interface
// never gave) the id finds it, a troop's first.
void CInterfazJuego::OlvidarEnte(int32_t id, void* marcador) {
    for (const auto& ref : refsEntes) {
        if (ref.get() == marcador && ref->id == id) {
            static_cast<void>(OlvidarRef(id, ref->tipo, nullptr));
            return;
        }
    }
    for (const int32_t tipo : {REF_TROPA, REF_ESTRUCTURA, REF_SOLDADO}) {
        if (BuscarRef(id, tipo) != nullptr) {
            static_cast<void>(OlvidarRef(id, tipo, nullptr));
            return;
        }
    }
    // A soldier forgotten once already (hidden from the player) was given a marker again when
    // he came back into view: left behind, it would answer clicks where he fell.
    marcadores.Quitar(id, REF_SOLDADO);
}

void CInterfazJuego::OlvidarUnidad(int32_t id, bool /*especial*/) {
    if (!OlvidarRef(id, REF_SOLDADO, nullptr)) marcadores.Quitar(id, REF_SOLDADO);
}

bool CInterfazJuego::OlvidarRef(int32_t id, int32_t tipo, TMarcadorEnte* marcador) {
    TRefEnte* ref = BuscarRef(id, tipo);
    if (ref == nullptr) return false;
    for (int32_t grupo = 0; grupo < int32_t(grupos.size()); grupo++) QuitarDeGrupo(grupo, id);
    QuitarDeLista(entesConMarcador, ref);
    if (tipo != REF_TROPA) {
        if (marcador != nullptr) {
            marcadores.QuitarNodo(marcador);
        } else {
            marcadores.Quitar(id, tipo);
        }
    }
    if (Contiene(seleccion, ref)) {
        QuitarDeLista(seleccion, ref);
        RefrescarSeleccion();
    }
    QuitarDeLista(refsTropas, ref);
    QuitarDeLista(seleccionAnterior, ref);
    QuitarDeLista(seleccionGuardada, ref);
    if (resultadoPulsacion.estructura != nullptr &&
        resultadoPulsacion.estructura->DarHandle() == id) {
        CancelarPulsacion();
    }
    SoltarRef(ref);
    return true;
}

void CInterfazJuego::SoltarRef(TRefEnte* ref) {
    if (refActiva == ref) refActiva = nullptr;
    if (refBajoPuntero == *ref) refBajoPuntero = TRefEnte{-1, -1};
    refsEntes.erase(std::find_if(refsEntes.begin(), refsEntes.end(),
                                 [&](const auto& propia) { return propia.get() == ref; }));
}

// --- selecting ---

void CInterfazJuego::SeleccionarEntePorHandle(int32_t id, bool anyadir) {
    if (CEnte* ente = ResolverId(DarMundo(), id)) SeleccionarEnte(ente, anyadir);
}

void CInterfazJuego::SeleccionarEnte(CEnte* ente, bool anyadir) {
    if (ente == nullptr) return;
    switch (ente->DarTipo()) {
    case TIPO_TROPA:
    case TIPO_UNIDAD: SeleccionarTropa(TropaDeEnte(ente), anyadir); break;
    case TIPO_EA: SeleccionarEstructura(ente, anyadir); break;
    default: return;
    }
    flags |= IJ_SELECCION_CAMBIADA;
    modoOrden = ARMADA_NINGUNA;
}

bool CInterfazJuego::AnyadirASeleccion(TRefEnte* ref) {
    if (ref == nullptr || Contiene(seleccion, ref)) return false;
    seleccion.push_back(ref);
    RefrescarSeleccion();
    return true;
}

void CInterfazJuego::SeleccionarTropa(CTropa* tropa, bool anyadir) {
    if (tropa == nullptr) return;
    tropa->PonerSeleccionada(anyadir);
    tropa->ResaltarCuerpos(anyadir);
    TRefEnte* ref = BuscarRef(tropa->DarHandle(), REF_TROPA);
    if (anyadir) {
        static_cast<void>(AnyadirASeleccion(ref));
    } else if (ref != nullptr && Contiene(seleccion, ref)) {
        QuitarDeLista(seleccion, ref);
        RefrescarSeleccion();
    }
}

// A structure is always selected alone; the world shows it highlighted while selected.
void CInterfazJuego::SeleccionarEstructura(CEnte* ente, bool anyadir) {
    auto* estructura = static_cast<CEstructura*>(ente);
    TRefEnte* ref = BuscarRef(estructura->DarHandle(), REF_ESTRUCTURA);
    if (anyadir) {
        DeseleccionarTipo(-1);
        static_cast<void>(AnyadirASeleccion(ref));
    } else if (ref != nullptr && Contiene(seleccion, ref)) {
        QuitarDeLista(seleccion, ref);
        RefrescarSeleccion();
    }
    estructura->PonerResaltada(anyadir);
}

void CInterfazJuego::DeseleccionarTipo(int32_t tipo) {
    CMundo* mundo = DarMundo();
    std::vector<TRefEnte*> quedan;
    for (TRefEnte* ref : seleccion) {
        const bool delTipo =
            tipo == -1 || ref->tipo == tipo || (tipo == REF_TROPA && ref->tipo == REF_SOLDADO);
        if (!delTipo) {
            quedan.push_back(ref);
            continue;
        }
        if (CTropa* tropa = ResolverTropa(mundo, *ref)) {
            tropa->PonerSeleccionada(false);
            tropa->ResaltarCuerpos(false);
        } else if (CEstructura* estructura = ResolverEstructura(mundo, *ref)) {
            estructura->PonerResaltada(false);
        }
    }
    if (quedan.size() == seleccion.size()) return;
    seleccion.swap(quedan);
    flags |= IJ_SELECCION_CAMBIADA;
    RefrescarSeleccion();
}

// The box may not reach further than a little into the panel shown at the bottom.
float CInterfazJuego::AjustarCorteCaja(float y) const {
    if (IsOculta()) return y;
    return std::min(y, float(pantallaInterfaz->DarY() + kMargenCajaPanel));
}

// Only the player's own troops (a soldier for its troop) take part, and with a filter only the
// troops listed there.
bool CInterfazJuego::PasaFiltroCaja(const TRefEnte& ref, const std::vector<TRefEnte*>* filtro,
                                    CTropa** tropa) const {
    CMundo* mundo = DarMundo();
    *tropa = ResolverTropa(mundo, ref);
    if (*tropa == nullptr) return false;
    CCivilizacion* propia =
        civilizacionMostrada != nullptr ? civilizacionMostrada : mundo->DarCivilizacionLocal();
    if ((*tropa)->DarCivilizacion() != propia) return false;
    if (filtro == nullptr) return true;
    const int32_t id = (*tropa)->DarHandle();
    return std::any_of(filtro->begin(), filtro->end(),
                       [&](const TRefEnte* f) { return f->id == id && f->tipo == REF_TROPA; });
}

void CInterfazJuego::SeleccionarCaja(float x0, float y0, float x1, float y1,
                                     const std::vector<TRefEnte*>* filtro) {
    GuardarSeleccionAnterior();
    y0 = AjustarCorteCaja(y0);
    y1 = AjustarCorteCaja(y1);
    const bool anyadir = ShiftPulsado();
    std::vector<CTropa*> tropas;
    bool todasSeleccionadas = true;
    for (const TRefEnte& ref : marcadores.BuscarEnRectangulo(x0, y0, x1, y1)) {
        CTropa* tropa = nullptr;
        if (!PasaFiltroCaja(ref, filtro, &tropa)) continue;
        if (std::find(tropas.begin(), tropas.end(), tropa) != tropas.end()) continue;
        tropas.push_back(tropa);
        if (!tropa->EstaSeleccionada()) todasSeleccionadas = false;
    }
    DeseleccionarTipo(anyadir ? REF_ESTRUCTURA : -1);
    // With Shift over troops that are all selected already, the box takes them out again.
    const bool quitar = anyadir && todasSeleccionadas;
    for (CTropa* tropa : tropas) SeleccionarEnte(tropa, !quitar);
    if (tropas.empty() || seleccion.empty()) return;
    std::vector<TEnteVigilado> entes;
    for (const TRefEnte* ref : seleccion) entes.push_back(TEnteVigilado{ref->id, ref->tipo});
    NotificarOrden(VIGILAR_CAJA, entes.data(), int32_t(entes.size()), nullptr);
    NotificarOrden(VIGILAR_SELECCION, entes.data(), int32_t(entes.size()), nullptr);
}

void CInterfazJuego::SeleccionarTodoEnPantalla(bool anyadir) {
    if (!anyadir) DeseleccionarTipo(-1);
    SeleccionarCaja(0.0f, 0.0f, float(DarAnchoPantalla()), float(DarAltoPantalla()), &refsTropas);
}

void CInterfazJuego::GuardarSeleccionAnterior() {
    if (!seleccion.empty()) seleccionAnterior = seleccion;
}

void CInterfazJuego::RecuperarSeleccionAnterior() {
    const std::vector<TRefEnte*> anterior = seleccionAnterior;
    seleccionAnterior = seleccion;
    if (!ShiftPulsado()) DeseleccionarTipo(-1);
    for (const TRefEnte* ref : anterior) SeleccionarEntePorHandle(ref->id, true);
}

void CInterfazJuego::RecuperarSeleccionGuardada() {
    seleccion.insert(seleccion.end(), seleccionGuardada.begin(), seleccionGuardada.end());
    seleccionGuardada.clear();
}

// --- queries ---

bool CInterfazJuego::ContieneTropa(int32_t id) const {
    return std::any_of(seleccion.begin(), seleccion.end(),
                       [&](const TRefEnte* ref) { return ref->id == id; });
}

int32_t CInterfazJuego::ContarTropasDistintas() const {
    std::vector<const CTropa*> tropas;
    for (const TRefEnte* ref : seleccion) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        if (tropa != nullptr && std::find(tropas.begin(), tropas.end(), tropa) == tropas.end()) {
            tropas.push_back(tropa);
        }
    }
    return int32_t(tropas.size());
}

CTropa* CInterfazJuego::DarTropaUnica() const {
    return seleccion.empty() ? nullptr : ResolverTropa(DarMundo(), *seleccion.front());
}

// Every selected troop's civilization is commanded here; debug bits 8 and 0x80 lift the rule.
bool CInterfazJuego::SeleccionControlable() const {
    if (DepuracionActiva(DEPURACION_VER_OCULTAS)) return true;
    for (const TRefEnte* ref : seleccion) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        if (tropa == nullptr) continue;
        const CCivilizacion* civilizacion = tropa->DarCivilizacion();
        if (civilizacion == nullptr || !civilizacion->EsLocal()) return false;
    }
    return true;
}

// Of the listed entries, the troop nearest the camera's look-at point on the map plane.
CTropa* CInterfazJuego::DarTropaMasCercanaCamara(const CLista<TEntradaSeleccion*>* /*lista*/) {
    if (camara == nullptr) return nullptr;
    const TVector2D mira = camara->DarPuntoSuelo();
    CTropa* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (const TRefEnte* ref : seleccion) {
        CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        if (tropa == nullptr) continue;
        const TVector2D posicion = tropa->DarPosicion2D();
        const float dx = posicion.x - mira.x;
        const float dz = posicion.z - mira.z;
        const float distancia = dx * dx + dz * dz;
        if (mejor == nullptr || distancia < mejorDistancia) {
            mejor = tropa;
            mejorDistancia = distancia;
        }
    }
    return mejor;
}

// --- groups ---

const std::vector<int32_t>& CInterfazJuego::DarGrupo(int32_t grupo) const {
    return grupo >= 0 && grupo < int32_t(grupos.size()) ? grupos[grupo] : kGrupoVacio;
}

void CInterfazJuego::PonerGrupo(int32_t grupo, const std::vector<int32_t>& ids) {
    if (grupo < 0) return;
    if (grupo >= int32_t(grupos.size())) {
        grupos.resize(grupo + 1);
        gruposResaltados.resize(grupo + 1, false);
    }
    grupos[grupo] = ids;
}

bool CInterfazJuego::GrupoResaltado(int32_t grupo) const {
    return grupo >= 0 && grupo < int32_t(gruposResaltados.size()) && gruposResaltados[grupo];
}

bool CInterfazJuego::GrupoSeleccionadoTropa(int32_t id) const {
    const CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), id));
    return tropa != nullptr && tropa->EstaSeleccionada();
}

bool CInterfazJuego::GrupoSeleccionado(int32_t grupo, bool mismoTamano) const {
    const std::vector<int32_t>& ids = DarGrupo(grupo);
    if (ids.empty() || grupo >= int32_t(botonesGrupo.size())) return false;
    if (mismoTamano && ids.size() != seleccion.size()) return false;
    return std::all_of(ids.begin(), ids.end(),
                       [&](int32_t id) { return GrupoSeleccionadoTropa(id); });
}

// Group 0 is never highlighted, whatever it holds.
void CInterfazJuego::RefrescarBotonesGrupo() {
    std::fill(gruposResaltados.begin(), gruposResaltados.end(), false);
    for (int32_t i = 1; i < int32_t(gruposResaltados.size()); i++) {
        gruposResaltados[i] = GrupoSeleccionado(i, false);
    }
}

// A troop taken out shows no number any more (a soldier that goes, never in a group, leaves its
// troop's number alone); a hero that leaves its own group takes its button along.
void CInterfazJuego::QuitarDeGrupo(int32_t grupo, int32_t id) {
    if (grupo < 0 || grupo >= int32_t(grupos.size())) return;
    std::vector<int32_t>& ids = grupos[grupo];
    const size_t antes = ids.size();
    // Each time the last element takes the place of the one removed.
    for (size_t i = 0; i < ids.size();) {
        if (ids[i] == id) {
            ids[i] = ids.back();
            ids.pop_back();
        } else {
            i++;
        }
    }
    auto* boton = grupo < int32_t(botonesGrupo.size())
                      ? dynamic_cast<CBotonGrupoSeleccion*>(botonesGrupo[grupo])
                      : nullptr;
    if (ids.size() != antes) QuitarMarcasGrupo(grupo, id, boton);
    if (ids.empty()) gruposResaltados[grupo] = false;
    if (boton != nullptr) boton->MarcarCambio();
}

// A troop's type that names a unit is a hero's, whatever soldiers it has left as it goes.
void CInterfazJuego::QuitarMarcasGrupo(int32_t grupo, int32_t id, CControlGUI* boton) {
    CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), id));
    if (tropa == nullptr) return;
    if (tropa->DarIconos() != nullptr) tropa->DarIconos()->PonerNumeroGrupo(-1);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (boton != nullptr && grupo >= kNumGrupos && tipo != nullptr && tipo->nombreUnidad[0] != '\0') {
        boton->AnyadirFlags(F_HIDDEN);
        boton->PonerTooltipTexto(nullptr);
    }
}

// --- markers ---

// Each soldier of a listed troop that projects gets its screen box as a marker, each shown
// structure its outline; a troop gone leaves the list.
void CInterfazJuego::ActualizarMarcadores(CRenderContext* contexto) {
    CMundo* mundo = DarMundo();
    std::vector<TRefEnte*> idas;
    for (TRefEnte* ref : entesConMarcador) {
        if (ref->tipo == REF_ESTRUCTURA) {
            ActualizarMarcadorEstructura(contexto, ref->id);
            continue;
        }
        if (ref->tipo != REF_TROPA) continue;
        CTropa* tropa = ResolverTropa(mundo, *ref);
        if (tropa == nullptr) {
            idas.push_back(ref);
            continue;
        }
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            ActualizarMarcadorSoldado(contexto, nodo->elemento);
        }
    }
    for (TRefEnte* ref : idas) QuitarDeLista(entesConMarcador, ref);
}

// Only a soldier the local player is shown can be pointed at: one hidden in the fog or in a
// building answers no click nor hover, and his box would cover those drawn where he stands.
void CInterfazJuego::ActualizarMarcadorSoldado(CRenderContext* contexto, CUnidad* soldado) {
    const int32_t id = soldado->DarHandle();
    int32_t caja[kCajaSoldado] = {};
    const bool mostrado = (soldado->DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0;
    if (contexto == nullptr || !mostrado || !soldado->DarCajaPantalla(contexto, caja)) {
        marcadores.Quitar(id, REF_SOLDADO);
        return;
    }
    const TRectMarcador rect{caja[0], caja[1], caja[2], caja[3],
                             ProfundidadEnVista(contexto, soldado->DarPosicion3D())};
    const bool enVista =
        PuntoEnVista(float(caja[0]), float(caja[1])) ||
        PuntoEnVista(float(caja[0] + caja[2] - 1), float(caja[1] + caja[3] - 1));
    static_cast<void>(marcadores.PonerRectangulo(rect, REF_SOLDADO, id, enVista,
                                                 marcadores.BuscarNodo(id, REF_SOLDADO)));
}

// A shown structure's marker is its projected outline; one gone or not shown loses it.
void CInterfazJuego::ActualizarMarcadorEstructura(CRenderContext* contexto, int32_t id) {
    CEstructura* estructura = ResolverEstructura(DarMundo(), TRefEnte{id, REF_ESTRUCTURA});
    TPuntoPantalla contorno[TMarcadorEnte::kMaxPuntos];
    int32_t numero = 0;
    if (contexto == nullptr || estructura == nullptr || !estructura->GraficoVisible() ||
        !estructura->ProyectarContorno(contexto, contorno, &numero)) {
        marcadores.Quitar(id, REF_ESTRUCTURA);
        return;
    }
    float puntos[TMarcadorEnte::kMaxPuntos][2];
    bool enVista = false;
    for (int32_t i = 0; i < numero; i++) {
        puntos[i][0] = contorno[i].x;
        puntos[i][1] = contorno[i].y;
        enVista = enVista || PuntoEnVista(contorno[i].x, contorno[i].y);
    }
    static_cast<void>(marcadores.PonerPoligono(
        puntos, numero, REF_ESTRUCTURA, id, enVista, marcadores.BuscarNodo(id, REF_ESTRUCTURA),
        ProfundidadEnVista(contexto, estructura->DarPosicion3D())));
}

// Every own troop with a marker inside the box being dragged is highlighted for this frame.
void CInterfazJuego::ResaltarCaja(float x0, float y0, float x1, float y1) {
    for (const TRefEnte& ref :
         marcadores.BuscarEnRectangulo(x0, AjustarCorteCaja(y0), x1, AjustarCorteCaja(y1))) {
        CTropa* tropa = nullptr;
        if (PasaFiltroCaja(ref, nullptr, &tropa)) tropa->Resaltar(false);
    }
}

void CInterfazJuego::PonerCajaArrastre(float x0, float y0, float x1, float y1) {
    cajaArrastre[0] = x0;
    cajaArrastre[1] = y0;
    cajaArrastre[2] = x1;
    cajaArrastre[3] = y1;
}

// A drag far enough from the press point with a selection that can be commanded faces the
// troops from the press point towards the point.
bool CInterfazJuego::ArrastreOrientacion(const TVector2D& punto, float* rumbo) const {
    constexpr float kDistanciaMinima2 = 0.5f;
    if ((flags & IJ_ARRASTRE) == 0 || !SeleccionControlable()) return false;
    const float dx = punto.x - resultadoPulsacion.punto[0];
    const float dz = punto.z - resultadoPulsacion.punto[1];
    if (dx * dx + dz * dz < kDistanciaMinima2) return false;
    *rumbo = std::atan2(dz, dx);
    return true;
}

// The local civilization's villages in turn, each selected alone with the camera on it.
void CInterfazJuego::SeleccionarSiguientePueblo() {
    CMundo* mundo = DarMundo();
    CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    if (local == nullptr || local->DarPueblos().DarNumElementos() == 0) return;
    int32_t id = -1;
    local->SiguientePueblo(&id);
    SeleccionarEntePorHandle(id, true);
    CentrarEnSeleccion();
    RefrescarSeleccion();
}
