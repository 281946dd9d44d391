#include "app/ModoAplicacion.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/Ventana.h"
#include "frontend/ModoAplicacionMenu.h"
#include "platform/MessageBox.h"

namespace {

// A mode whose destruction asks for another switch and records what the shell showed meanwhile.
class CModoQuePide final : public CModoAplicacion {
public:
    explicit CModoQuePide(int32_t tipoPedido) : tipoPedido_(tipoPedido) {}
    ~CModoQuePide() override {
        actualDuranteDestruccion = DarModoAplicacion() == this;
        tipoDuranteDestruccion = DarTipoModo();
        CambiarModoAplicacion(tipoPedido_);
    }
    static inline bool actualDuranteDestruccion = false;
    static inline int32_t tipoDuranteDestruccion = kModoNinguno;

private:
    int32_t tipoPedido_;
};

class CambioModo : public testing::Test {
protected:
    void SetUp() override {
        DarConfiguracion()->GAMEFS = false;
        VaciarPeticionesPendientes();
        plat::SetMessageBoxHook([this](const plat::MessageBoxRequest& caja) {
            cajas_.push_back(caja);
            return plat::MessageAnswer::Ok;
        });
    }
    void TearDown() override {
        CModoAplicacionJuego::SimularFalloInit(false);
        plat::SetMessageBoxHook(nullptr);
        PonerModoAplicacion(nullptr);
        PonerTipoModo(kModoNinguno);
        VaciarPeticionesPendientes();
    }

    static CModoAplicacionJuego* Juego() { return DarModoJuego(); }
    static bool EsMenu() {
        return dynamic_cast<CModoAplicacionMenu*>(DarModoAplicacion()) != nullptr &&
               DarTipoModo() == kModoMenu && DarModoJuego() == nullptr;
    }

    std::vector<plat::MessageBoxRequest> cajas_;
};

TEST_F(CambioModo, SoloLaUltimaPeticionSeRealiza) {
    CambiarModoAplicacion(kModoJuego);
    CambiarModoAplicacion(kModoMenu);
    RealizarCambioModo();
    EXPECT_TRUE(EsMenu());
    EXPECT_FALSE(CambioModoPedido());
}

TEST_F(CambioModo, PeticionDuranteElCambioEsperaAlSiguiente) {
    PonerModoAplicacion(new CModoQuePide(kModoJuego));
    PonerTipoModo(kModoMenu);
    CambiarModoAplicacion(kModoMenu);
    RealizarCambioModo();
    EXPECT_TRUE(CModoQuePide::actualDuranteDestruccion);
    EXPECT_EQ(CModoQuePide::tipoDuranteDestruccion, kModoMenu);
    EXPECT_TRUE(EsMenu());
    EXPECT_TRUE(CambioModoPedido());
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_EQ(DarTipoModo(), kModoJuego);
}

TEST_F(CambioModo, SecuenciaGanaAPartidaQueQuedaPendiente) {
    PedirCargarPartida("Partida1");
    PedirReproducirSecuencia("Secuencia1");
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_EQ(Juego()->DarTipoPeticion(), 2);
    EXPECT_EQ(Juego()->DarValorPeticion(), -1);
    EXPECT_STREQ(Juego()->DarNombrePeticion(), "Secuencia1");
    EXPECT_FALSE(Juego()->MisionPedida());
    EXPECT_EQ(Juego()->DarPasos(), 1);
    EXPECT_STREQ(DarSecuenciaPendiente(), "");
    EXPECT_STREQ(DarPartidaPendiente(), "Partida1");

    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_EQ(Juego()->DarTipoPeticion(), 1);
    EXPECT_STREQ(Juego()->DarNombrePeticion(), "Partida1");
    EXPECT_STREQ(DarPartidaPendiente(), "");
}

TEST_F(CambioModo, SecuenciaAltAntesQuePartida) {
    PedirCargarPartida("Partida1");
    PedirReproducirSecuenciaAlt("Secuencia2");
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_EQ(Juego()->DarTipoPeticion(), 3);
    EXPECT_STREQ(Juego()->DarNombrePeticion(), "Secuencia2");
}

TEST_F(CambioModo, SinPeticionesEmpiezaLaMision) {
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_TRUE(Juego()->MisionPedida());
    EXPECT_EQ(Juego()->DarTipoPeticion(), 0);
    EXPECT_EQ(Juego()->DarPasos(), 1);
}

TEST_F(CambioModo, InitDelJuegoFallidoVuelveAlMenu) {
    PedirReproducirSecuencia("Secuencia1");
    CModoAplicacionJuego::SimularFalloInit(true);
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    EXPECT_TRUE(EsMenu());
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0].title, "Error");
    EXPECT_EQ(cajas_[0].icon, plat::MessageIcon::Warning);
    EXPECT_EQ(cajas_[0].text, "CModoAplicacionJuego::Error creando el controlador de juego");
    // Nothing was handed to the failed mode: the sequence waits for the next game.
    EXPECT_STREQ(DarSecuenciaPendiente(), "Secuencia1");
}

// Without its menus the program has nothing to show: it says so and ends.
TEST_F(CambioModo, InitDelMenuFallidoTerminaElPrograma) {
    CModoAplicacionMenu::SimularFalloInit(true);
    CambiarModoAplicacion(kModoMenu);
    RealizarCambioModo();
    CModoAplicacionMenu::SimularFalloInit(false);
    EXPECT_EQ(DarModoAplicacion(), nullptr);
    EXPECT_EQ(DarTipoModo(), kModoNinguno);
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0].title, "Error");
    EXPECT_EQ(cajas_[0].text, "No pudo inicializar los menús");
    EXPECT_TRUE(ProcesarMensajes());
}

TEST_F(CambioModo, TipoDesconocidoNoCreaModo) {
    CambiarModoAplicacion(7);
    RealizarCambioModo();
    EXPECT_EQ(DarModoAplicacion(), nullptr);
    EXPECT_EQ(DarTipoModo(), 7);
}

TEST(PeticionesPendientes, NombreLargoSeCorta) {
    const std::string largo(300, 'p');
    PedirCargarPartida(largo.c_str());
    EXPECT_EQ(std::string(DarPartidaPendiente()), std::string(kLongNombrePeticion - 1, 'p'));
    PedirCargarPartida(nullptr);
    EXPECT_EQ(std::string(DarPartidaPendiente()).size(), size_t(kLongNombrePeticion - 1));
    VaciarPeticionesPendientes();
}

}  // namespace
