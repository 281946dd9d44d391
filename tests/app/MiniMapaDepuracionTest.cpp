// The world's debug shape view on the minimap: the whole program run with "-mapaDebug" on the
// sample mission and the recording graphics backend, a minimap standing in the root screen's slot.
// The game's start hands it the world's view, and every frame turns the view into a picture of the
// minimap's size that the minimap then draws; the statistics overlay's debug bits draw with it.
#include <gtest/gtest.h>

#include "app/ModoAplicacionJuego.h"
#include "app/ProgramaEnCarpeta.h"
#include "interface/MiniMapaDepuracion.h"
#include "render/draw/RenderContext.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/VistaDepuracionMapa.h"

namespace {

constexpr TRectViewport kAreaMapa{600, 10, 64, 32};

// A minimap that notes what it is given and asked to draw.
class CMiniMapaGrabador final : public IMiniMapaDepuracion {
public:
    void PonerVistaDepuracion(CVistaDepuracionMapa* nueva) override {
        vista = nueva;
        ++entregas;
    }
    CVistaDepuracionMapa* DarVistaDepuracion() const override { return vista; }
    TRectViewport DarAreaMapa() const override { return kAreaMapa; }
    void DibujarDepuracion(CRenderContext* contexto) override {
        ++dibujos;
        conContexto = conContexto && contexto != nullptr;
        if (vista != nullptr) {
            formasAlDibujar += vista->DarNumFormas();
            // The view now maps the map onto the minimap's area: the map's origin is its
            // bottom-left corner.
            const TPuntoVistaDepuracion origen = vista->APuntoVista(TVector2D{});
            origenAbajo = origenAbajo && origen.x == 0.0f && origen.y == float(kAreaMapa.alto);
        }
    }

    CVistaDepuracionMapa* vista = nullptr;
    int32_t entregas = 0;
    int32_t dibujos = 0;
    int32_t formasAlDibujar = 0;
    bool conContexto = true;
    bool origenAbajo = true;
};

// A game that turns the statistics overlay on and ends after a few drawn frames.
class CPartidaDepuracion final : public CModoAplicacionJuego {
public:
    static inline int32_t frames = 0;
    static inline bool conVista = false;

    bool Actualizar(uint32_t tiempo) override {
        PonerFlagsDebug(DarFlagsDebug() | DEPURACION_ACTIVA | 0x2000);
        const bool cuenta = CModoAplicacionJuego::Actualizar(tiempo);
        if (DarPasos() > 400) SalirAplicacion();
        return cuenta;
    }
    void Render() override {
        CModoAplicacionJuego::Render();
        if (DarMundo() != nullptr && DarMundo()->EstaCargado() && ++frames == 4) {
            conVista = DarMundo()->DarVistaDepuracion() != nullptr;
            SalirAplicacion();
        }
    }
    static CModoAplicacionJuego* Crear() { return new CPartidaDepuracion(); }
};

class MiniMapaDepuracion : public ProgramaEnCarpeta {
protected:
    MiniMapaDepuracion() : ProgramaEnCarpeta("minimapa_depuracion_") {}

    void SetUp() override {
        ProgramaEnCarpeta::SetUp();
        servicios->crearModoJuego = CPartidaDepuracion::Crear;
        PonerMiniMapaDepuracion(&miniMapa);
    }
    void TearDown() override {
        PonerMiniMapaDepuracion(nullptr);
        ProgramaEnCarpeta::TearDown();
    }

    CMiniMapaGrabador miniMapa;
};

TEST_F(MiniMapaDepuracion, TheGameHandsTheWorldsViewToTheMinimapWhichDrawsItEveryFrame) {
    CPartidaDepuracion::frames = 0;
    CPartidaDepuracion::conVista = false;
    EXPECT_EQ(WinMain(nullptr, "-juego -mapaDebug -mision:Misiones\\Romanos\\Romanos01.MSS"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    EXPECT_TRUE(CPartidaDepuracion::conVista);
    EXPECT_EQ(miniMapa.entregas, 1);
    EXPECT_NE(miniMapa.vista, nullptr);
    // One pass for each drawn frame, the view's queue consumed before the minimap draws it.
    EXPECT_GE(miniMapa.dibujos, 4);
    EXPECT_TRUE(miniMapa.conContexto);
    EXPECT_EQ(miniMapa.formasAlDibujar, 0);
    EXPECT_TRUE(miniMapa.origenAbajo);
}

TEST_F(MiniMapaDepuracion, WithoutTheDebugOptionTheWorldHasNoViewAndTheMinimapDrawsNothing) {
    CPartidaDepuracion::frames = 0;
    EXPECT_EQ(WinMain(nullptr, "-juego -mision:Misiones\\Romanos\\Romanos01.MSS"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    EXPECT_FALSE(CPartidaDepuracion::conVista);
    EXPECT_EQ(miniMapa.entregas, 1);
    EXPECT_EQ(miniMapa.vista, nullptr);
    EXPECT_EQ(miniMapa.dibujos, 0);
}

}  // namespace
