// The sample mission's troops register with the interface with their markers: seen from above
// through a recording display, a box over the whole view selects the player's own troops (the
// legionaries among them) and none of the enemy's.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/CatalogoMisiones.h"
#include "app/ModoAplicacionJuego.h"
#include "app/ServiciosPantalla.h"
#include "base/EscritorioPrueba.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "interface/ResolverEnte.h"
#include "tests/app/MisionMuestraPrueba.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int kAncho = 1024;
constexpr int kAlto = 768;

class SeleccionMisionMuestra : public testing::Test {
protected:
    void SetUp() override {
        // The fixture's members are built before SetUp runs and destroyed after TearDown, so the
        // desktop and the sample mission exist for as long as these global settings, screen
        // services and mission catalogue are in use.
        DarConfiguracion()->GAMEFS = false;
        DarServiciosPantalla()->Reiniciar();
    }
    void TearDown() override { DarCatalogoMisiones()->Vaciar(); }

    CEscritorioPrueba escritorio;
    CMisionMuestraPrueba mision;
};

// Walks the side's troop list and gives the first whose type name matches exactly, case included;
// nullptr when none does, so callers check before using it.
CTropa* BuscarTropa(CCivilizacion* civilizacion, const char* tipo) {
    for (auto* nodo = civilizacion->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (std::strcmp(nodo->elemento->DarNombreTipo(), tipo) == 0) return nodo->elemento;
    }
    return nullptr;
}

TEST_F(SeleccionMisionMuestra, ABoxOverTheViewSelectsThePlayersLegionaries) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_EQ(modo.IniciarMision(), 0);
    CCivilizacion* local = modo.DarMundo()->DarCivilizacionLocal();
    ASSERT_NE(local, nullptr);
    CTropa* legionarios = BuscarTropa(local, "LEGIONARIO");
    ASSERT_NE(legionarios, nullptr);

    prueba::CPantallaPrueba pantalla;
    ASSERT_EQ(pantalla.IniciarGrabacion(kAncho, kAlto), 0);
    const TVector2D centro = legionarios->DarPosicion2D();
    // The view takes height over width: 768 / 1024 = 0.75.
    CVista vista = CrearVistaPorDefecto(float(kAlto) / float(kAncho));
    // The eye stands 40 up and 30 back from the troop, 50 away along the line of sight. The 30
    // back also keeps that line from running parallel to the up vector, which would leave the view
    // without a defined sideways axis.
    ASSERT_EQ(vista.MirarDesde(CrearVector3(centro.x, 40.0f, centro.z - 30.0f),
                               CrearVector3(centro.x, 0.0f, centro.z),
                               CrearVector3(0.0f, 1.0f, 0.0f)),
              0);
    // The context is ended and started again on the same display and back buffer, now with the
    // view over the troop.
    pantalla.contexto.End();
    ASSERT_EQ(pantalla.contexto.Init(&pantalla.display, pantalla.display.DarBackBuffer(), vista),
              0);

    CInterfazJuego* interfaz = modo.DarInterfazJuego();
    interfaz->OcultarInterfaz(true, false, false);
    interfaz->PonerRectanguloVista(TRectViewport{0, 0, kAncho, kAlto});
    ASSERT_NE(interfaz->BuscarRef(legionarios->DarHandle(), REF_TROPA), nullptr);
    // Markers are brought up to date through this view before the box is drawn; with none, the
    // test stops here instead of blaming the selection.
    interfaz->ActualizarMarcadores(&pantalla.contexto);
    ASSERT_GT(interfaz->DarMarcadores().DarNumMarcadores(), 0) << "no soldier got a marker";

    interfaz->SeleccionarCaja(0.0f, 0.0f, float(kAncho), float(kAlto), nullptr);
    EXPECT_TRUE(legionarios->EstaSeleccionada());
    EXPECT_TRUE(interfaz->ContieneTropa(legionarios->DarHandle()));
    // Each selected reference must resolve to a troop, and to one of the local side.
    for (const TRefEnte* ref : interfaz->DarSeleccion()) {
        const CTropa* tropa = ResolverTropa(modo.DarMundo(), *ref);
        ASSERT_NE(tropa, nullptr);
        EXPECT_EQ(tropa->DarCivilizacion(), local);
    }
}

}  // namespace
