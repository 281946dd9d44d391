// The sample fort's gate in play: a troop of the fort's side ordered to a point outside walks out
// through the gate, which opens for it and closes behind it. The path planners must know the
// mission's gate for the troop to find a way out at all.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "structures/Puerta.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
// Twenty seconds of play: the walk takes about a third of it.
constexpr int32_t kMaxTicks = 400;
// West of the gate, on the open ground before it.
const TVector2D kFuera = CrearVector2D(36.0f, 43.0f);

class PuertaMuestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_TRUE(raiz.Lista());
        mundo.PonerConfiguracion(&configuracion);
        ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
        ASSERT_EQ(mundo.Iniciar(), 0);
        for (const auto& caja : escritorio.cajas) ADD_FAILURE() << caja.texto;
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().DarNumElementos(), 1);
        fuerte = mundo.DarMapa().DarFortalezas()[0];
        ASSERT_EQ(fuerte->puertas.DarNumElementos(), 1);
        puerta = fuerte->puertas[0];
    }
    void TearDown() override { mundo.Cerrar(); }

    CTropa* Tropa(const char* nombre) {
        for (int i = 0; i < mundo.DarCivilizaciones().DarNumElementos(); i++) {
            for (auto* n = mundo.DarCivilizaciones()[i]->DarTropas().DarCabeza(); n;
                 n = n->siguiente) {
                if (std::strcmp(n->elemento->DarNombre(), nombre) == 0) {
                    return n->elemento;
                }
            }
        }
        return nullptr;
    }
    bool EnElFuerte(const CTropa* tropa) {
        return mundo.DarMapa().DarFortalezaEnPunto(tropa->DarPosicion2D()) == fuerte;
    }
    // Steps the world until the test holds or the tick bound; whether it held.
    template <typename F>
    bool PasarHasta(F&& hecho) {
        while (!hecho()) {
            if (mundo.DarTicks() >= kMaxTicks) {
                return false;
            }
            mundo.Actualizar();
        }
        return true;
    }

    CRaizMisionMuestra raiz{"puerta_muestra"};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
    CFortaleza* fuerte = nullptr;
    CPuerta* puerta = nullptr;
};

TEST_F(PuertaMuestraTest, ATroopOfTheFortWalksOutThroughTheGateWhichClosesBehindIt) {
    CTropa* guardia = Tropa("GuardiaPuerta");
    ASSERT_NE(guardia, nullptr);
    ASSERT_TRUE(EnElFuerte(guardia));
    ASSERT_FALSE(puerta->EstaAbierta());
    ASSERT_TRUE(guardia->Mover(kFuera, 0, -1));

    EXPECT_TRUE(PasarHasta([&] { return puerta->EstaAbierta(); })) << "the gate opens for it";
    EXPECT_TRUE(PasarHasta([&] {
        return guardia->DarPosicion2D().Diferencia(kFuera).ModuloCuadrado() < 1.0f;
    })) << "it walks out to the point, now at " << guardia->DarPosicion2D().x << ", "
        << guardia->DarPosicion2D().z;
    EXPECT_FALSE(EnElFuerte(guardia));
    EXPECT_TRUE(PasarHasta([&] {
        return !puerta->EstaAbierta() && puerta->DarAnimacionPuerta() == CPuerta::REPOSO;
    })) << "and the gate closes behind it";
    for (int z = escenario_muestra::kPuertaZ0; z <= escenario_muestra::kPuertaZ1; z++) {
        EXPECT_NE(mundo.DarMapa().DarCasilla(escenario_muestra::kFuerteX0, z).palabra[0] &
                      FLAG_ESTRUCTURA,
                  0u)
            << "its cell " << z << " is stamped again";
    }
    EXPECT_LT(mundo.DarTicks(), kMaxTicks);
}

}  // namespace
