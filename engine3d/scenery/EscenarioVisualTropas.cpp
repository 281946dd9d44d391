// The scenery's part in what troops leave and show on the ground: the corpses it keeps, the
// thrown nets and the range rings it makes for the troops and hands to its effects list.
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/RedLanzada.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"

namespace {

// Manages three kinds of ground graphics with different owners. The corpse store belongs to the
// scenery and exists only after IniciarMuertos succeeds; until then corpse calls do nothing. Nets
// go out as raw pointers and come back to the effects list, and rings are owned by the anillos map
// and reached by id. RenderGraficosTropas also keeps the frame's context, which DibujarLineaRuta
// needs before it can draw.
constexpr const char* kFicheroMuertos = "Def\\muertos.dat";

}  // namespace

// --- corpses ---

void CEscenarioVisual::IniciarMuertos() {
    muertos = std::make_unique<CMuertos>();
    if (!texturasEfecto || muertos->Init(kFicheroMuertos, &texturasEfecto->DarCache()) != 0) {
        // A store that failed to load is dropped, so a null muertos is the one sign the other
        // methods test.
        muertos.reset();
    }
}

void CEscenarioVisual::ActualizarMuertos(uint32_t milisegundos) {
    if (muertos) {
        muertos->PonerTiempo(int32_t(milisegundos));
    }
}

void CEscenarioVisual::RenderGraficosTropas(CRenderContext* contexto) {
    contextoFrame = contexto;
    if (muertos && terreno) {
        muertos->Render(contexto, terreno->DarMalla(), 0);
    }
}

void CEscenarioVisual::TerminarGraficosTropas() {
    // Rings leave their register while they still exist; clearing the map then destroys them.
    for (auto& [id, anillo] : anillos) {
        anillo->Desregistrar();
    }
    anillos.clear();
    muertos.reset();
    // From here on DibujarLineaRuta returns without drawing.
    contextoFrame = nullptr;
}

int32_t CEscenarioVisual::AnadirMuerto(const char* tipo, int32_t valor,
                                       const TCuaternion* orientacion, const TVector3* posicion,
                                       CObjetoGrafico* cuerpo) {
    // Returns 0 when there is no store or a pointer is missing.
    if (!muertos || !orientacion || !posicion) {
        return 0;
    }
    return muertos->Anyadir(tipo, valor, *orientacion, *posicion, cuerpo,
                            terreno ? terreno->DarColumnas() : 0);
}

void CEscenarioVisual::CrearCadaver(const char* nombre, int32_t color,
                                    const TCuaternion& orientacion, const TVector3& posicion,
                                    IObjetoGrafico* objeto) {
    (void)AnadirMuerto(nombre, color, &orientacion, &posicion,
                       dynamic_cast<CObjetoGrafico*>(objeto));
}

// --- thrown nets ---

IEntidadGraficaRed* CEscenarioVisual::CrearEntidadGraficaRed() {
    // Null without an effects list; otherwise the caller holds the net until it passes it to
    // LiberarEntidadGraficaRed.
    return efectos ? new CRedLanzada(efectos.get()) : nullptr;
}

// The list lets the net fade out and deletes it; a list that has ended deleted it already.
void CEscenarioVisual::LiberarEntidadGraficaRed(IEntidadGraficaRed* red) {
    auto* lanzada = dynamic_cast<CRedLanzada*>(red);
    if (lanzada && efectos) {
        efectos->EntregarEntidad(lanzada);
    }
}

// --- range rings ---

int32_t CEscenarioVisual::CrearAnillo(const TVector3& centro, float radio, int32_t tipo,
                                      bool marcado) {
    if (!efectos) {
        return -1;
    }
    auto anillo = std::make_unique<CAnilloRango>();
    (void)anillo->Init(efectos.get(), centro.x, centro.y, centro.z, radio, tipo, marcado);
    // Registration must come before the id is read, as the id is the ring's key in the map and the
    // caller's handle. Without an effects list the handle is -1.
    anillo->Registrar();
    const int32_t id = anillo->DarIdRegistro();
    anillos[id] = std::move(anillo);
    return id;
}

CAnilloRango* CEscenarioVisual::DarAnillo(int32_t id) const {
    const auto it = anillos.find(id);
    return it == anillos.end() ? nullptr : it->second.get();
}

void CEscenarioVisual::MoverAnillo(int32_t id, const TVector3& centro) {
    // An unknown or already destroyed id is ignored.
    if (CAnilloRango* anillo = DarAnillo(id)) {
        anillo->PonerPosicion(centro.x, centro.y, centro.z);
    }
}

void CEscenarioVisual::DestruirAnillo(int32_t id) {
    const auto it = anillos.find(id);
    if (it != anillos.end()) {
        it->second->Desregistrar();
        anillos.erase(it);
    }
}
