// The projectile flights: the arc's scatter, apex and early wall stop, the straight flight's
// ground-skimming and obstacles, and the height grid they read.
#include <gtest/gtest.h>

#include <cmath>

#include "defs/DefEstructura.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "structures/Puerta.h"
#include "structures/Tejado.h"
#include "tests/movement/ProyectilPrueba.h"
#include "world/MapaAlturas.h"

namespace {

// Bit 0x1 of the launch options selects the arc, and bit 0x200, present in most shots below, keeps
// the end free of random scatter.
class ProyectilVueloTest : public ProyectilPrueba {
protected:
    // The cast is unchecked, so pass it only a projectile launched with bit 0x1; on any other
    // flight type the result would be undefined behaviour.
    CMovimientoProyectilParabolico* Arco(CProyectil* proyectil) {
        return static_cast<CMovimientoProyectilParabolico*>(proyectil->DarVuelo());
    }
};

// Bit 0x1 wins over bit 0x2, which is why 0x3 gives type 0 just as 0x1 does; with neither bit set
// the flight falls to type 2.
TEST_F(ProyectilVueloTest, TheLaunchOptionsChooseTheFlight) {
    EXPECT_EQ(Nuevo(0x1, CrearVector3(5, 1, 10))->DarVuelo()->DarTipoVuelo(), 0);
    EXPECT_EQ(Nuevo(0x3, CrearVector3(5, 1, 10))->DarVuelo()->DarTipoVuelo(), 0);
    EXPECT_EQ(Nuevo(0x2, CrearVector3(5, 1, 10))->DarVuelo()->DarTipoVuelo(), 1);
    EXPECT_EQ(Nuevo(0x0, CrearVector3(5, 1, 10))->DarVuelo()->DarTipoVuelo(), 2);
    for (int32_t tipo : {0, 1, 2}) {
        // The factory hands over a raw pointer that the caller must delete, hence the unique_ptr.
        // The ASSERT leaves the test before a null could be dereferenced.
        std::unique_ptr<CMovimientoProyectil> vuelo(CrearVuelo(tipo));
        ASSERT_NE(vuelo, nullptr);
        EXPECT_EQ(vuelo->DarTipo(), tipo);
    }
    EXPECT_EQ(CrearVuelo(3), nullptr);
}

TEST_F(ProyectilVueloTest, AnArcDrawsItsScatterOnlyWhenItHasARadiusAndIsNotAimed) {
    struct TCaso {
        float dispersion;
        uint32_t opciones;
        int tiradas;
    };
    // A zero radius draws nothing, and a radius of 2 draws twice, once for the angle and once for
    // the distance. Adding bit 0x200 suppresses both draws even though the radius is still 2.
    for (const TCaso& caso : {TCaso{0.0f, 0x1, 0}, TCaso{2.0f, 0x1, 2}, TCaso{2.0f, 0x201, 0}}) {
        CProyectil* proyectil = Nuevo(caso.opciones, CrearVector3(5, 0, 10));
        proyectil->DarVuelo()->PonerDispersion(caso.dispersion);
        // Read after the projectile is built and just before Apuntar, so that the count covers the
        // aiming alone.
        const uint32_t semilla = DarSemillaAleatorio();
        proyectil->DarVuelo()->Apuntar(CrearVector3(5, 0, 10), CrearVector3(15, 0, 10));
        EXPECT_EQ(Tiradas(semilla), caso.tiradas) << caso.dispersion << " " << caso.opciones;
        const TVector3& fin = proyectil->DarVuelo()->DarFin();
        const float desvio = std::hypot(fin.x - 15.0f, fin.z - 10.0f);
        // With a radius of 0 this demands the exact target, since the deviation may not exceed
        // zero.
        EXPECT_LE(desvio, caso.dispersion);
    }
    // The expected end is computed by replaying the generator: seed 77, draw angle and radius,
    // then seed 77 again so that Apuntar meets the same two numbers. Nothing may draw between the
    // second seeding and Apuntar, or the sequences shift apart.
    PonerSemillaAleatorio(77);
    // The factors 360 and 0.0027777778 all but cancel, so the upper bound is about 6.283185, a
    // full turn in radians.
    const float angulo = AleatorioReal(6.283185f * 360.0f * 0.0027777778f);
    const float radio = AleatorioReal(2.0f);
    PonerSemillaAleatorio(77);
    CProyectil* proyectil = Nuevo(0x1, CrearVector3(5, 0, 10));
    proyectil->DarVuelo()->PonerDispersion(2.0f);
    proyectil->DarVuelo()->Apuntar(CrearVector3(5, 0, 10), CrearVector3(15, 0, 10));
    EXPECT_FLOAT_EQ(proyectil->DarVuelo()->DarFin().x, 15.0f + radio * std::cos(angulo))
        << "the angle is drawn first";
}

// The apex is the height at half progress, not necessarily the highest point: in the third case it
// is 4 while the arc ends at 9. The curve must also pass through its start at progress 0 and its
// end at progress 1.
TEST_F(ProyectilVueloTest, TheArcPeaksAtItsApexHalfWay) {
    mundo.DarAlturasTerreno().PonerAlturaCasilla(10, 10, 3.0f);
    struct TCaso {
        const char* caso;
        float factor;
        uint32_t flagsArma;
        TVector3 fin;
        float apice;
    };
    // All start at (5, 1, 10). Ending at height 3 the mean is 2, and a factor of 0.5 adds half of
    // the half-length 5, giving 4.5. In the calculated cases the mean plays no part: x 5 and 14.8
    // have their midpoint at 9.9, which rounds to cell 10 of height 3, so 3 + 1 = 4; truncating to
    // cell 9 would give 1. An end at x 75 puts the midpoint at 40, off the grid, which reads 0 and
    // gives 1.
    const TCaso casos[] = {
        {"no height factor: straight", 0.0f, 0, {15, 3, 10}, 2.0f},
        {"half the horizontal half-length above the mean", 0.5f, 0, {15, 3, 10}, 4.5f},
        {"calculated: the grid at the rounded midpoint + 1", 0.5f, FLAG_ARMA_CALCULAR_ALTURA,
         {14.8f, 9, 10}, 4.0f},
        {"calculated off the grid", 0.5f, FLAG_ARMA_CALCULAR_ALTURA, {75, 3, 10}, 1.0f},
    };
    for (const TCaso& caso : casos) {
        // The soldier and the weapon are shared by all cases, so both values are rewritten for
        // each one before its projectile is made and aimed.
        soldado->alturaProyectil = caso.factor;
        arco.flags = caso.flagsArma;
        CProyectil* proyectil = Nuevo(0x201, CrearVector3(5, 1, 10));
        auto* vuelo = Arco(proyectil);
        vuelo->Apuntar(CrearVector3(5, 1, 10), caso.fin);
        EXPECT_FLOAT_EQ(vuelo->DarMedio().y, caso.apice) << caso.caso;
        EXPECT_FLOAT_EQ(vuelo->DarAltura(0.5f), caso.apice) << caso.caso;
        EXPECT_FLOAT_EQ(vuelo->DarAltura(0.0f), 1.0f) << caso.caso;
        EXPECT_FLOAT_EQ(vuelo->DarAltura(1.0f), caso.fin.y) << caso.caso;
    }
}

TEST_F(ProyectilVueloTest, AnArcStrikesAtItsEndAndATrapCatchesWithoutStriking) {
    CProyectil* proyectil = Disparar(0x201, CrearVector3(5, 0, 10), CrearVector3(9, 0, 10));
    EXPECT_EQ(Volar(proyectil, PROYECTIL_IMPACTADO), 3) << "a step of 1 over 4, one made";
    EXPECT_EQ(proyectil->DarPosicion().x, 9.0f);
    // Striking does not stop the arc's flight state, so the extra update below checks that a
    // flight still marked as advancing does not run past its end.
    EXPECT_EQ(proyectil->DarVuelo()->DarEstado(), MOVIMIENTO_AVANZANDO);
    proyectil->Actualizar();
    EXPECT_EQ(proyectil->DarPosicion().x, 9.0f) << "it stays at its end";

    // The ammunition must change before the shot, and it stays changed on the shared weapon, so
    // the ordinary arrow is tested first.
    std::strcpy(arco.municion, "red");
    CProyectil* malla = Disparar(0x201, CrearVector3(5, 0, 10), CrearVector3(9, 0, 10));
    EXPECT_EQ(Volar(malla, PROYECTIL_ATRAPADO), 3);
    EXPECT_EQ(malla->DarFlags() & PROYECTIL_IMPACTADO, 0u) << "no strike";
    EXPECT_EQ(malla->DarVuelo()->DarEstado(), MOVIMIENTO_PARADO);
}

// Start and end coincide, so a step derived by dividing by the distance would divide by zero. The
// step is 1 instead, the whole flight at once, and the height check would fail on a NaN because
// NaN equals nothing.
TEST_F(ProyectilVueloTest, AnArcAimedAtItsOwnStartEndsAtItsNextStep) {
    CProyectil* proyectil = Disparar(0x201, CrearVector3(5, 2, 10), CrearVector3(5, 2, 10));
    EXPECT_EQ(proyectil->DarVuelo()->DarPaso(), 1.0f);
    EXPECT_EQ(Volar(proyectil, PROYECTIL_IMPACTADO), 1);
    EXPECT_EQ(proyectil->DarPosicion().y, 2.0f) << "no NaN";
}

// A fortress whose one wall section covers cells x 10..11, z 5..15, 4 high.
class ProyectilMurallaTest : public ProyectilVueloTest {
protected:
    // The base set-up must run first, since it prepares the world whose map receives the fortress.
    // The end corner (12, 16) is exclusive, matching the loops that mark x 10..11 and z 5..15 as
    // wall terrain.
    void SetUp() override {
        ProyectilVueloTest::SetUp();
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(10, 5), CrearVector2D(12, 16));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        for (int z = 5; z < 16; z++) {
            for (int x = 10; x < 12; x++) {
                TCasillaLogica casilla;
                casilla.palabra[0] = static_cast<uint32_t>(MURALLA) << kBitTerreno;
                // PonerCasilla is given z before x, whereas DarCasilla in the straight-flight
                // fixture is given x first.
                mundo.DarMapa().PonerCasilla(z, x, casilla);
            }
        }
        muralla = Seccion(fortaleza, MURALLA_NORMAL);
        // The local variable hides the member of the same name, so this-> is needed to store it.
        this->fortaleza = fortaleza;
    }
    // Builds a section whose corners run round the fortress rectangle at ground level. It uses
    // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    static CMuralla* Seccion(CFortaleza* fortaleza, int32_t tipo) {
        auto* seccion = new CMuralla;
        seccion->tipo = tipo;
        seccion->alturaPaseo = 4.0f;
        const float esquinas[4][2] = {{10, 5}, {12, 5}, {12, 16}, {10, 16}};
        for (int i = 0; i < 4; i++) {
            seccion->esquinas[i] = CrearVector3(esquinas[i][0], 0, esquinas[i][1]);
        }
        EXPECT_EQ(fortaleza->AnyadirMuralla(seccion), 0);
        return seccion;
    }

    CMuralla* muralla = nullptr;
    CFortaleza* fortaleza = nullptr;  // owned by the map
};

// Shots travel east from x 5.5 at one cell a step. The step to 10.5 would enter the wall, so a
// blocked arc is left at 9.5 and its flight stops; a free one reaches 15.5.
TEST_F(ProyectilMurallaTest, AnArcBelowTheWallsTestHeightStopsOneStepShort) {
    struct TCaso {
        const char* caso;
        int32_t tipo;
        uint32_t flagsDefinicion;
        uint32_t opciones;
        float altura;
        bool choca;
    };
    // The wall is 4 high, so a plain section stops arcs under 2, and FLAG_REDUCCION_SUELO lowers
    // that limit to 1. A gate section tests the full 4. Option bit 0x8000 lets an arc at height 1
    // through a section that would otherwise stop it.
    const TCaso casos[] = {
        {"plain section: below half", MURALLA_NORMAL, 0, 0x201, 1.9f, true},
        {"plain section: above half", MURALLA_NORMAL, 0, 0x201, 2.1f, false},
        {"skimming low: a quarter", MURALLA_NORMAL, FLAG_REDUCCION_SUELO, 0x201, 1.1f, false},
        {"skimming low: below a quarter", MURALLA_NORMAL, FLAG_REDUCCION_SUELO, 0x201, 0.9f,
         true},
        {"gate section: the whole height", MURALLA_PUERTA, 0, 0x201, 3.9f, true},
        {"from a walkway", MURALLA_NORMAL, 0, 0x8201, 1.0f, false},
    };
    for (const TCaso& caso : casos) {
        // The section and the projectile definition outlive each case, so both are set again
        // before every shot.
        muralla->tipo = caso.tipo;
        flecha->flags = caso.flagsDefinicion;
        CProyectil* proyectil = Disparar(caso.opciones, CrearVector3(5.5f, caso.altura, 10.5f),
                                         CrearVector3(15.5f, caso.altura, 10.5f));
        Volar(proyectil, PROYECTIL_IMPACTADO, 12);
        const bool choca = proyectil->DarPosicion().x < 15.5f;
        EXPECT_EQ(choca, caso.choca) << caso.caso;
        if (choca) {
            EXPECT_EQ(proyectil->DarPosicion().x, 9.5f) << caso.caso << ": back where it was";
            EXPECT_EQ(proyectil->DarVuelo()->DarEstado(), MOVIMIENTO_PARADO) << caso.caso;
        }
    }
}

TEST_F(ProyectilMurallaTest, OverAStructuresOwnSectionAnArcTestsTheSectionsWholeHeight) {
    // A roof of the fortress that carries the plain section as its own.
    CTejado tejado;
    tejado.PonerFortaleza(fortaleza);
    // At height 3 the arc clears the plain limit of 2. Once the roof names the section as its own
    // the limit is the full 4, so 3.9 is stopped and 4.1 passes.
    const struct {
        const char* caso;
        CMuralla* propia;
        float altura;
        bool choca;
    } casos[] = {
        {"no structure's section: half the height", nullptr, 3.0f, false},
        {"the structure's own section: below its height", muralla, 3.9f, true},
        {"the structure's own section: above its height", muralla, 4.1f, false},
    };
    ASSERT_EQ(fortaleza->AnyadirTejado(&tejado), 0);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        tejado.PonerMurallaPuerta(caso.propia);
        CProyectil* proyectil = Disparar(0x201, CrearVector3(5.5f, caso.altura, 10.5f),
                                         CrearVector3(15.5f, caso.altura, 10.5f));
        Volar(proyectil, PROYECTIL_IMPACTADO, 12);
        EXPECT_EQ(proyectil->DarPosicion().x < 15.5f, caso.choca);
    }
    // The roof is a local variable and dies before the fixture's world, so it is taken out first;
    // otherwise the fortress would be left pointing at a destroyed roof.
    fortaleza->tejados.QuitarEn(0);
}

// Cell (0, 0) is raised to 2 so that a negative index wrongly clamped to 0 would answer 2 and be
// noticed.
TEST_F(ProyectilVueloTest, TheHeightGridAnswersZeroOffItAndForNegativeIndexes) {
    mundo.DarAlturasTerreno().PonerAlturaCasilla(0, 0, 2.0f);
    const CMapaAlturas alturas = CMapaAlturas::DelMundo(&mundo);
    EXPECT_EQ(alturas.DarAltura(0, 0), 2.0f);
    EXPECT_EQ(alturas.DarAltura(-1, 0), 0.0f);
    EXPECT_EQ(alturas.DarAltura(0, -1), 0.0f);
    EXPECT_EQ(alturas.DarAltura(30, 0), 0.0f);
}

// A straight bolt at height 1 above the ground, fired east along z = 10.5 from a grid point.
class ProyectilRectoTest : public ProyectilVueloTest {
protected:
    // Bit 0x2 selects the straight flight. The default target lies 20 cells east, beyond what the
    // bolt covers before it strikes.
    CProyectil* Rasante(const TVector3& objetivo = CrearVector3(25, 1, 10.5f)) {
        return Disparar(0x202, CrearVector3(5, 1, 10.5f), objetivo);
    }
    // Raises a strip of four cells in z, so the height looked up around z 10.5 is the same
    // whichever neighbouring cell is taken.
    void Suelo(int x, float altura) {
        for (int z = 9; z < 13; z++) {
            mundo.DarAlturasTerreno().PonerAlturaCasilla(x, z, altura);
        }
    }
    // Adds flags without clearing earlier ones, so a test that reuses a cell must zero its word
    // first.
    void Casilla(int x, uint32_t flags) {
        mundo.DarMapa().DarCasilla(x, 10).palabra[0] |= flags;
    }
};

// The ground climbs 0.5 a cell from x 7, so the bolt should be at height 1 at x 6, 1.5 at x 7 and
// 2 at x 8. The five updates here and the five more in Volar make ten, short of the distant
// target: the flight's length follows the range.
TEST_F(ProyectilRectoTest, ItKeepsItsClearanceOverGroundThatRisesByOneAStepAtMost) {
    for (int x = 7; x < 30; x++) {
        Suelo(x, static_cast<float>(x - 6) * 0.5f);
    }
    CProyectil* proyectil = Rasante();
    for (int tick = 0; tick < 5; tick++) {
        proyectil->Actualizar();
        const TVector3& p = proyectil->DarPosicion();
        const float suelo =
            CMapaAlturas::DelMundo(&mundo).DarAlturaMasCercana(CrearVector2D(p.x, p.z));
        EXPECT_FLOAT_EQ(p.y - suelo, 1.0f) << "tick " << tick;
    }
    EXPECT_EQ(Volar(proyectil, PROYECTIL_IMPACTADO), 5) << "1.1 x the range at 1 a tick";
}

// The first update takes the bolt from x 5 to 6 and the second would enter cell 7. A blocked bolt
// is marked as having struck and keeps x 6. A climb of exactly 1 is still allowed.
TEST_F(ProyectilRectoTest, ItStrikesWithoutMovingAtAClimbAStructureOrAnImpassableWall) {
    struct TCaso {
        const char* caso;
        float subida;
        uint32_t flags;
        bool bloquea;
    };
    const TCaso casos[] = {
        {"a climb above 1", 1.5f, 0, true},
        {"a climb of 1", 1.0f, 0, false},
        {"a standing structure", 0.0f, FLAG_ESTRUCTURA, true},
        {"a flat structure", 0.0f, FLAG_ESTRUCTURA | FLAG_ESTRUCTURA_PLANA, false},
        {"an impassable wall", 0.0f, FLAG_MURALLA_IMPASABLE, true},
        {"a gate cell without a gate", 0.0f, FLAG_ESTRUCTURA | FLAG_PUERTA, true},
    };
    for (const TCaso& caso : casos) {
        // Wipes the flags of the previous case, which Casilla would otherwise combine with the new
        // ones.
        mundo.DarMapa().DarCasilla(7, 10).palabra[0] = 0;
        Suelo(7, caso.subida);
        Casilla(7, caso.flags);
        CProyectil* proyectil = Rasante();
        proyectil->Actualizar();
        EXPECT_EQ(proyectil->DarPosicion().x, 6.0f) << caso.caso << ": the free step";
        proyectil->Actualizar();
        const bool bloqueado = (proyectil->DarFlags() & PROYECTIL_IMPACTADO) != 0;
        EXPECT_EQ(bloqueado, caso.bloquea) << caso.caso;
        EXPECT_EQ(proyectil->DarPosicion().x, bloqueado ? 6.0f : 7.0f) << caso.caso;
    }
}

TEST_F(ProyectilRectoTest, ItPassesTheCellOfAGateOnlyWhileTheGateStandsOpen) {
    // The gate's open mark is set when it opens and when it is broken down.
    TDefEstructura definicion;
    definicion.anchoRodeoX = 1.0f;
    definicion.anchoRodeoY = 2.0f;
    CPuerta puerta;
    puerta.PonerDefinicion(&definicion);
    puerta.PonerCentro(CrearVector2D(7.5f, 10.5f));
    auto* fortaleza = new CFortaleza;
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
    ASSERT_EQ(fortaleza->AnyadirPuerta(&puerta), 0);
    // The same flags block in the test above where no gate exists, so here the gate's state alone
    // decides.
    Casilla(7, FLAG_ESTRUCTURA | FLAG_PUERTA);
    for (bool abierta : {false, true}) {
        puerta.PonerAbierta(abierta);
        // Each round needs a fresh bolt, because the one from the closed gate has already struck.
        CProyectil* proyectil = Rasante();
        proyectil->Actualizar();
        proyectil->Actualizar();
        EXPECT_EQ(proyectil->DarFlags() & PROYECTIL_IMPACTADO, abierta ? 0u : PROYECTIL_IMPACTADO)
            << abierta;
        EXPECT_EQ(proyectil->DarPosicion().x, abierta ? 7.0f : 6.0f) << abierta;
    }
}

// With no direction to travel the bolt stays at x 5, yet its progress still grows with each
// update, so it strikes after ten updates instead of flying for ever.
TEST_F(ProyectilRectoTest, AimedAtItsOwnStartItStaysAndStrikesAtTheEndOfItsProgress) {
    CProyectil* proyectil = Rasante(CrearVector3(5, 1, 10.5f));
    EXPECT_EQ(Volar(proyectil, PROYECTIL_IMPACTADO), 10) << "from one step to 1.1";
    EXPECT_EQ(proyectil->DarPosicion().x, 5.0f);
}

}  // namespace
