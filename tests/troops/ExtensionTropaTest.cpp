// A troop's outline (corners and box), its nearby obstacles, its weapon with the damage bonuses,
// its defence values and its speeds.
#include <cmath>

#include <gtest/gtest.h>

#include "base/GestorMemoria.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "map/Obstaculo.h"
#include "movement/MovimientoUnidad.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "world/NombresInternos.h"

namespace {

// Checks what a troop reports about itself once its soldiers and rows are in place: outline, size,
// nearby obstacles, weapon, defence and speed. The tests change the shared formation filas or the
// soldier type, build a troop with Tropa and then read the getters. Corners and obstacle lists are
// refreshed by an explicit call before they are read, while the formation's size must also follow
// changes of the rows without one. Only the damage test gives filas a bonus block, which TearDown
// frees.
class ExtensionTropaTest : public FormacionTropaPrueba {
protected:
    void TearDown() override {
        Liberar(filas.bonificacionDanyo);
        // filas lives on while the base class deletes the troops, so it must not keep a pointer to
        // the freed block.
        filas.bonificacionDanyo = nullptr;
        FormacionTropaPrueba::TearDown();
    }
    // i runs from 0 to 3 in DarEsquinas order, which goes round the outline: for a row, 2 lies
    // beside 1 and 3 beside 0.
    static TVector2D Esquina(const CTropa* tropa, int i) {
        TVector2D e[4];
        tropa->DarEsquinas(&e[0], &e[1], &e[2], &e[3]);
        return e[i];
    }
};

TEST_F(ExtensionTropaTest, OneSoldierIsASquareOfItsTypesWidth) {
    for (float ancho : {1.4f, 0.6f}) {
        soldado->ancho = ancho;
        CTropa* tropa = Tropa(1, &filas);
        tropa->ActualizarEsquinas();
        // Width 1.4 around (10, 10) puts corner 0 at (9.3, 10.7) and corner 3 at (10.7, 9.3).
        EXPECT_FLOAT_EQ(Esquina(tropa, 0).x, 10.0f - ancho / 2);
        EXPECT_FLOAT_EQ(Esquina(tropa, 0).z, 10.0f + ancho / 2);
        EXPECT_FLOAT_EQ(Esquina(tropa, 3).x, 10.0f + ancho / 2);
        EXPECT_FLOAT_EQ(Esquina(tropa, 3).z, 10.0f - ancho / 2);
        float caja[4];
        tropa->DarCajaLimite(caja);
        EXPECT_FLOAT_EQ(caja[0], 10.0f - ancho / 2);
        // The third value of the box is rounded up to whole units: 1.4 gives 2 and 0.6 gives 1.
        EXPECT_FLOAT_EQ(caja[2], std::ceil(ancho));
    }
}

TEST_F(ExtensionTropaTest, OneOrderedRowHasFourCornersTheBackPairOneUnitToItsSide) {
    Columnas(&filas, 3.0f);
    CTropa* tropa = Tropa(3, &filas);
    ASSERT_EQ(tropa->DarNumFilas(), 1);
    tropa->ActualizarEsquinas();
    const TVector2D frente0 = tropa->DarFila(0)->DarPosiciones()[0];
    const TVector2D frente1 = tropa->DarFila(0)->DarPosiciones()[2];
    EXPECT_FLOAT_EQ(Esquina(tropa, 0).x, frente0.x);
    EXPECT_FLOAT_EQ(Esquina(tropa, 1).z, frente1.z);
    // Heading 0: heading + 90 degrees is +z.
    EXPECT_NEAR(Esquina(tropa, 2).x, frente1.x, 1e-5f);
    EXPECT_NEAR(Esquina(tropa, 2).z, frente1.z + 1.0f, 1e-5f);
    EXPECT_NEAR(Esquina(tropa, 3).z, frente0.z + 1.0f, 1e-5f);
    for (int i = 0; i < 4; i++) {
        for (int j = i + 1; j < 4; j++) {
            // The row's ends are two units apart, so shifting both by one unit leaves four
            // distinct corners.
            EXPECT_GT(Esquina(tropa, i).Diferencia(Esquina(tropa, j)).Modulo(), 0.5f) << i << j;
        }
    }
}

TEST_F(ExtensionTropaTest, TheExtentFollowsTheRowsAndSpacing) {
    Columnas(&filas, 4.0f);
    // Set after Columnas, which puts both spacings back to 1. Eight soldiers in fours make two
    // rows, so the size is 3.2 by 3.0.
    filas.amplitudC = 0.8f;
    filas.amplitudF = 1.5f;
    CTropa* tropa = Tropa(8, &filas);
    tropa->CalcularExtension();
    EXPECT_FLOAT_EQ(tropa->DarAnchoFormacion(), 4 * 0.8f);
    EXPECT_FLOAT_EQ(tropa->DarFondoFormacion(), 2 * 1.5f);
}

TEST_F(ExtensionTropaTest, ALiveTroopMeasuresItsRowsAsTheyAreLaidOutOrChange) {
    Columnas(&filas, 2.0f);
    CDefFormacion ancha;
    Columnas(&ancha, 4.0f);
    // Four columns at 0.5 are as wide as two at 1, so only the depth, 1.5 against 2, tells the two
    // formations apart.
    ancha.amplitudC = 0.5f;
    ancha.amplitudF = 1.5f;
    ancha.maximoUnidades = 20;
    CTropa* tropa = Tropa(4, &filas);
    auto medida = [&](float ancho, float fondo, const char* cuando) {
        SCOPED_TRACE(cuando);
        EXPECT_NEAR(tropa->DarAnchoFormacion(), ancho, 1e-5f);
        EXPECT_NEAR(tropa->DarFondoFormacion(), fondo, 1e-5f);
    };
    medida(2.0f, 2.0f, "two rows of two laid out");
    auto formar = [&](const CDefFormacion* def) {
        tropa->DarControl().PonerFormacion(def, false);
        tropa->DarControl().Formar(false);
        for (int i = 0; i < 5; i++) {
            tropa->Actualizar();
        }
    };
    formar(&ancha);
    medida(2.0f, 1.5f, "one row of four after forming");
    formar(&filas);
    medida(2.0f, 2.0f, "back to two rows of two");
    // A machine joining measures the slots it stands among; leaving, the rows again.
    CDefinicionesTropaPrueba::Unidad("ARIETE", "ARIETE", 2, "CUADRO");
    auto* maquina = new CUnidad;
    ASSERT_EQ(maquina->Init("ARIETE", CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
    ASSERT_TRUE(tropa->AnyadirUnidad(maquina));
    ASSERT_EQ(tropa->DarIdMaquina(), maquina->DarHandle());
    medida(1.4f, 1.0f, "with a machine");
    tropa->QuitarUnidad(maquina);
    medida(2.0f, 2.0f, "the machine gone");
    mundo.DestruirUnidad(maquina);
}

TEST_F(ExtensionTropaTest, NearbyObstaclesReachTenUnits) {
    CTropa* tropa = Tropa(2, &filas, 10.0f, 5.0f);
    CObstaculo* justo = Obstaculo(CrearVector2D(10.0f, 15.0f), 0.5f);
    // Its edge is only 9.51 away, yet it is left out: the distance is taken to the centre, and
    // exactly 10 still counts.
    CObstaculo* fuera = Obstaculo(CrearVector2D(10.0f, 15.01f), 0.5f);
    tropa->ActualizarObstaculosCercanos();
    EXPECT_NE(tropa->DarObstaculosCercanos().Buscar(justo->id), nullptr);
    EXPECT_EQ(tropa->DarObstaculosCercanos().Buscar(fuera->id), nullptr);
}

TEST_F(ExtensionTropaTest, APointHeldByTwoObstaclesHasNoOneObstacle) {
    CTropa* tropa = Tropa(2, &filas);
    CObstaculo* uno = Obstaculo(CrearVector2D(12.0f, 10.0f), 1.0f);
    tropa->ActualizarObstaculosCercanos();
    const TVector2D punto = CrearVector2D(12.5f, 10.0f);
    EXPECT_EQ(tropa->DarObstaculoEnPunto(punto, 0.0f), uno);
    EXPECT_FALSE(tropa->PuntoEnVariosObstaculos(nullptr, punto));
    Obstaculo(CrearVector2D(13.0f, 10.0f), 1.0f);
    tropa->ActualizarObstaculosCercanos();
    // The point is 0.5 from both centres and inside both circles; null here means that no single
    // obstacle can be named, not that the point is free.
    EXPECT_EQ(tropa->DarObstaculoEnPunto(punto, 0.0f), nullptr);
    EXPECT_TRUE(tropa->PuntoEnVariosObstaculos(nullptr, punto));
    EXPECT_FALSE(tropa->PuntoEnVariosObstaculos(uno, punto)) << "the given one does not count";
}

TEST_F(ExtensionTropaTest, DamageBonusesArePercentagesClampedAtZero) {
    struct Caso {
        int32_t bonificacion, danyo, esperado;
    };
    // Nine less 150 % would be -4.5 and becomes 0; seven plus 50 % is 10.5 and drops to 10.
    const Caso casos[] = {{-150, 9, 0}, {50, 7, 10}, {0, 7, 7}};
    TDefArma arma;
    filas.armaCuerpoCuerpo = &arma;
    // Allocated with Reservar because TearDown gives it back with Liberar.
    filas.bonificacionDanyo = static_cast<TDanyo*>(Reservar(sizeof(TDanyo)));
    for (const Caso& c : casos) {
        *filas.bonificacionDanyo = TDanyo{c.bonificacion, 0, 0, 0, 0};
        arma.danyo = TDanyo{c.danyo, 4, 0, 0, 0};
        CTropa* tropa = Tropa(2, &filas);
        TDefArma usada;
        tropa->DarArma(&usada);
        EXPECT_EQ(usada.danyo.melee, c.esperado) << c.bonificacion;
        EXPECT_EQ(usada.danyo.proyectil, 4) << "no bonus on the other kinds";
    }
}

TEST_F(ExtensionTropaTest, ATroopWithoutAnyWeaponFightsWithTheDefaultOne) {
    CTropa* tropa = Tropa(2, &filas);
    TDefArma usada;
    // A value left in on purpose: the 0 expected later shows that ElegirArma overwrites it.
    usada.danyo.melee = 99;
    tropa->ElegirArma(&usada, -1);
    EXPECT_EQ(usada.tipoDanyo, 2);
    EXPECT_EQ(usada.tipologiaDanyo, 0);
    EXPECT_FLOAT_EQ(usada.coefAreaB, 1.0f);
    EXPECT_EQ(usada.danyo.melee, 0);
    EXPECT_FLOAT_EQ(tropa->DarAlcanceArma(), 0.0f);
}

TEST_F(ExtensionTropaTest, WithoutADefenceStateTheTroopHasNoDefence) {
    CTropa* tropa = Tropa(2, &filas);
    TExtensionEnte extension;
    // Starts non-zero so that an untouched extension would fail the loop.
    extension.valores[0] = 7;
    tropa->DarExtension(&extension);
    for (int32_t valor : extension.valores) {
        EXPECT_EQ(valor, 0);
    }
}

TEST_F(ExtensionTropaTest, SoldiersGetATenthMoreThanTheTroopSpeed) {
    CTropa* tropa = Tropa(3, &filas);
    tropa->PonerVelocidadMovimiento(2.0f);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Setting the troop's speed reaches each soldier's movement as 2.0 x 1.1.
        EXPECT_FLOAT_EQ(nodo->elemento->DarMovimiento()->DarVelocidad(), 2.2f);
    }
}

TEST_F(ExtensionTropaTest, OnlyAFormationThatMayRunRunsAndFisicoSpeedsItUp) {
    filas.velocidad = 1.0f;
    filas.velocidadCorrer = 2.0f;
    TDefHabilidad* fisico = CrearDefinicion<TDefHabilidad>();
    fisico->nombre = InternarNombre("FISICO");
    fisico->incrementoVelocidad.valor = 50.0f;
    ASSERT_EQ(RegistrarDefHabilidad(fisico), 0);
    CTropa* tropa = Tropa(2, &filas);
    tropa->PonerCorrer(true);
    EXPECT_FALSE(tropa->EstaCorriendo());
    EXPECT_FLOAT_EQ(tropa->DarVelocidad(), 1.0f);
    // The flag is added after the troop was built, so PonerCorrer has to look at the formation as
    // it is now.
    filas.flags |= FLAG_CORRER;
    tropa->PonerCorrer(true);
    EXPECT_TRUE(tropa->EstaCorriendo());
    // Running speed 2.0 with 50 % more is 3.0; walking stays at 1.0 before and after, so the
    // ability raises only the run.
    EXPECT_FLOAT_EQ(tropa->DarVelocidad(), 3.0f) << "FISICO's 50 % with no FISICO effect on";
    tropa->PonerCorrer(false);
    EXPECT_FLOAT_EQ(tropa->DarVelocidad(), 1.0f);
}

}  // namespace
