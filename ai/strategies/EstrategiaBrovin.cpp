/*
 * Runs one troop group of its own beside the base strategy. Building the brain also builds the
 * group, fills it from the mission's named troops, aims it at fortress 0 and sets it moving; from
 * then on each update steps the group first and the base second. The group holds the brain it was
 * initialised with, so it is released before that brain goes or when a new one is built. It may be
 * absent at any time, and updating, saving and releasing all allow for that. The debug view works
 * only on its own test rectangle and leaves the group alone.
 */
#include "ai/strategies/EstrategiaBrovin.h"

#include <cmath>

#include "ai/analysis/DatosIAMision.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/strategies/RegistroGrupos.h"
#include "base/Geometria.h"
#include "map/Fortaleza.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kGrupoFortaleza = "FORTALEZA";
// Radians added per drawing call while a turn key reads as pressed, so a full turn takes about 210
// calls.
constexpr float kGiroVista = 0.03f;
constexpr float kMitadLargoVista = 3.0f;
constexpr float kMitadAnchoVista = 1.5f;
constexpr float kMitadCajaVista = 4.0f;
constexpr uint32_t kColorChoque = 0xFFFF0000;
constexpr uint32_t kColorLibre = 0xFF00FF00;
constexpr uint32_t kColorCaja = 0xFFFFFF00;
constexpr int32_t kYTextoVista = 310;

// The modulo closes the outline: with n = 4 the last edge runs from corner 3 back to corner 0.
// Everything is drawn at height 0, whatever the terrain.
void DibujarContorno(IRenderContext* contexto, const TVector2D* esquinas, int n, uint32_t color) {
    for (int i = 0; i < n; i++) {
        const TVector2D& a = esquinas[i];
        const TVector2D& b = esquinas[(i + 1) % n];
        contexto->DibujarLinea3D(TVector3{a.x, 0.0f, a.z}, TVector3{b.x, 0.0f, b.z}, color);
    }
}

}  // namespace

// End has to be called here: once the base destructor runs, the virtual call reaches only the
// base's End and the group would leak.
CEstrategiaBrovin::~CEstrategiaBrovin() { End(); }

int CEstrategiaBrovin::Init(CMundo* mundo) {
    LiberarGrupo();
    return CEstrategia::Init(mundo, nullptr);
}

void CEstrategiaBrovin::Update() {
    if (grupo) {
        grupo->Update();
    }
    CEstrategia::Update();
}

// The group lets its troops go before the brain it works with goes.
void CEstrategiaBrovin::End() {
    LiberarGrupo();
    CEstrategia::End();
}

// Clearing the pointer makes repeated calls harmless, which matters because End, Init and
// IniciarCerebro all come through here.
void CEstrategiaBrovin::LiberarGrupo() {
    if (grupo) {
        grupo->End();
        delete grupo;
        grupo = nullptr;
    }
}

void CEstrategiaBrovin::IniciarCerebro() {
    CEstrategia::IniciarCerebro();
    LiberarGrupo();
    CMundo* mundo = DarMundo();
    // Leaving here keeps the group null, and Update then runs the base alone.
    if (!mundo || !DarCerebro()) {
        return;
    }
    grupo = new CBatallon;
    if (grupo->Init(mundo, DarCerebro(), DarCivilizacion()) != 0) {
        LiberarGrupo();
        return;
    }
    const CDatosIAMision* datosIA = mundo->DarDatosIA();
    // Without mission data or the named group the batallion gets no troops here, yet it is still
    // aimed and given its move.
    if (const TGrupoTropas* tropas = datosIA ? datosIA->BuscarGrupo(kGrupoFortaleza) : nullptr) {
        grupo->AnyadirTropas(&tropas->tropas);
    }
    ApuntarAFortaleza();
    grupo->MoverAPunto(kDestinoGrupoBrovin, 0.0f, E_ACTITUD_DEFENSIVA);
    grupo->IniciarAccion();
}

// Needs a live group and a world, both of which IniciarCerebro has checked before calling.
void CEstrategiaBrovin::ApuntarAFortaleza() {
    CParejaBandosGrupo* pareja = grupo->DarParametros();
    const CFortaleza* fortaleza = DarMundo()->DarMapa().DarFortaleza(0);
    if (!pareja || !fortaleza) {
        return;
    }
    pareja->PonerFortaleza(0);
    CLista<CEstructura*> miembros;
    fortaleza->DarEstructuras(&miembros);
    // Just the head of the member list becomes a target; an empty list adds none, but the fortress
    // index and the joint attack option are still set.
    if (miembros.DarCabeza()) {
        pareja->AnyadirTropaAtacar(miembros.DarCabeza()->elemento->DarHandle(),
                                   kPesoAtaqueFortaleza);
    }
    pareja->PonerOpcion(PAREJA_ATAQUE_CONJUNTO, true);
}

int CEstrategiaBrovin::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool presente = grupo != nullptr;
    // When saving, the presence flag comes from the pointer, so the callback never meets a null
    // group; when loading, it creates the group before reading its record.
    return SerializarConParte(archivo, contexto, &presente, [&](bool cargando) {
        if (cargando) {
            grupo = new CBatallon;
        }
        return grupo->Serializar(archivo, contexto);
    });
}

void CEstrategiaBrovin::DibujarDebug(IRenderContext* contexto, const TVector2D*) {
    if (!contexto) {
        return;
    }
    if (contexto->TeclaPulsada('A')) {
        vista.angulo += kGiroVista;
    }
    if (contexto->TeclaPulsada('S')) {
        vista.angulo -= kGiroVista;
    }
    TVector2D cursor{};
    if (contexto->TeclaPulsada('R') && contexto->DarPuntoCursor(&cursor)) {
        vista.punto = cursor;
    }
    const float c = std::cos(vista.angulo);
    const float s = std::sin(vista.angulo);
    TVector2D rectangulo[4];
    const float signos[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int i = 0; i < 4; i++) {
        const float x = signos[i][0] * kMitadLargoVista;
        const float z = signos[i][1] * kMitadAnchoVista;
        // Turns the corner offset by the angle, then moves it to the test point. At angle 0 and
        // point (52, 47) the corners span x 49 to 55 and z 45.5 to 48.5, inside the box of 48 to
        // 56 by 43 to 51, so the view shows a collision.
        rectangulo[i] = TVector2D{vista.punto.x + x * c - z * s, vista.punto.z + x * s + z * c};
    }
    const TVector2D minimo{kDestinoGrupoBrovin.x - kMitadCajaVista,
                           kDestinoGrupoBrovin.z - kMitadCajaVista};
    const TVector2D maximo{kDestinoGrupoBrovin.x + kMitadCajaVista,
                           kDestinoGrupoBrovin.z + kMitadCajaVista};
    const bool choca = PoligonoYRectangulo(rectangulo, 4, minimo, maximo) != 0;
    const TVector2D caja[4] = {minimo, {maximo.x, minimo.z}, maximo, {minimo.x, maximo.z}};
    DibujarContorno(contexto, caja, 4, kColorCaja);
    DibujarContorno(contexto, rectangulo, 4, choca ? kColorChoque : kColorLibre);
    contexto->DibujarCirculo3D(TVector3{vista.punto.x, 0.0f, vista.punto.z}, 0.5f, TCuaternion{},
                               kColorCaja);
    contexto->ImprimirTexto(0, kYTextoVista, choca ? kColorChoque : kColorLibre,
                            choca ? "Colision" : "No Colision");
}
