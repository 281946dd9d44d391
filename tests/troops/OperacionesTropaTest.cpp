// A troop's small operations: which formations it may take, the pending formation, its target,
// the soldiers busy with an action and the way round its formation.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "troops/CerebroTropa.h"

namespace {

// Each test builds a small troop through the fixture, calls one operation on it and reads the
// result back from the troop, its soldiers or the list it filled. Nothing steps a world between
// the call and the checks, so they see the state the call itself left. The troops take the
// fixture's formation by pointer, so a test that edits that definition also changes troops already
// built.
class OperacionesTropaTest : public FormacionTropaPrueba {
protected:
    static std::vector<TVector2D> Puntos(const CLista<TVector2D>& lista) {
        std::vector<TVector2D> puntos;
        for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
            puntos.push_back(nodo->elemento);
        }
        return puntos;
    }
};

TEST_F(OperacionesTropaTest, AFormationIsAllowedWithinItsCountsAndOnAPlainWallOnlyForWalls) {
    CDefFormacion otra;
    CDefFormacion muro;
    muro.flags = FLAG_MURALLA;
    struct Caso {
        const char* nombre;
        CDefFormacion* def;
        int32_t minimo, maximo;
        bool enMuralla, permitida;
    };
    // Every troop here has 4 soldiers. The range 5 to 3 admits no number at all, so the standard
    // formation can pass only if its counts are not looked at.
    const Caso casos[] = {
        {"within its counts", &otra, 2, 6, false, true},
        {"too few", &otra, 5, 6, false, false},
        {"too many", &otra, 1, 3, false, false},
        {"the standard one has no counts", &filas, 5, 3, false, true},
        {"a wall one has no minimum", &muro, 5, 6, false, true},
        {"a wall one keeps its maximum", &muro, 1, 3, false, false},
        {"not for walls on a plain wall", &otra, 2, 6, true, false},
        {"for walls on a plain wall", &muro, 2, 6, true, true},
    };
    CMuralla muralla;
    for (const Caso& c : casos) {
        CTropa* tropa = Tropa(4, &filas);
        // The definitions are shared between rows, so both limits are written again for each case;
        // otherwise a row would be judged by the previous row's range.
        c.def->minimoUnidades = c.minimo;
        c.def->maximoUnidades = c.maximo;
        if (c.enMuralla) {
            tropa->DarMovimiento()->PonerMuralla(&muralla);
        }
        EXPECT_EQ(tropa->FormacionPermitida(c.def), c.permitida) << c.nombre;
        // The wall is a local of this test while the troop belongs to the fixture, so the pointer
        // is taken back before the wall goes out of scope.
        tropa->DarMovimiento()->PonerMuralla(nullptr);
    }
}

TEST_F(OperacionesTropaTest, AFormationThatNeedsSpecialsIsRefusedWhileTheCurrentOneLacksThem) {
    CDefFormacion otra;
    otra.maximoUnidades = 10;
    otra.especialesNecesarios = 0x1;
    CTropa* tropa = Tropa(4, &filas);
    EXPECT_TRUE(tropa->FormacionPermitida(&otra));
    // The troop holds this same definition as its current formation, so the need takes effect
    // without rebuilding it. The first check passed although the wanted formation already asked
    // for the same special.
    filas.especialesNecesarios = 0x1;
    EXPECT_FALSE(tropa->FormacionPermitida(&otra)) << "no centurion for the current formation";
}

TEST_F(OperacionesTropaTest, ThePendingFormationIsTakenOnceTheTroopHasNoDestinationLeft) {
    CTropa* tropa = Tropa(4, &filas);
    tropa->PonerFormacionPendiente("CUADRO");
    tropa->DarCerebro()->AnyadirDestino(CrearVector2D(3.0f, 3.0f), -1);
    tropa->AplicarFormacionPendiente();
    EXPECT_EQ(tropa->DarFormacion(), &filas) << "a destination is left";
    tropa->DarCerebro()->LimpiarObjetivos();
    tropa->AplicarFormacionPendiente();
    EXPECT_EQ(tropa->DarFormacion(), BuscarDefFormacion("CUADRO"));
    EXPECT_STREQ(tropa->DarFormacionPendiente(), "");
}

TEST_F(OperacionesTropaTest, TheTargetIsTheStructureOrTheTroopOfTheEntity) {
    CTropa* tropa = Tropa(2, &filas);
    CTropa* otra = Tropa(2, &filas, 4.0f, 4.0f);
    // The entity handed over is a soldier, yet what is kept is the handle of the troop he belongs
    // to; the structure id stays at -1.
    tropa->PonerObjetivo(otra->DarUnidad(1));
    EXPECT_EQ(tropa->DarIdTropaObjetivo(), otra->DarHandle());
    EXPECT_EQ(tropa->DarIdEstructuraObjetivo(), -1);
    tropa->PonerObjetivo(nullptr);
    EXPECT_FALSE(tropa->TieneObjetivo());
}

TEST_F(OperacionesTropaTest, SoldiersRunningAnActionAreCountedAndMarkedBusy) {
    CTropa* tropa = Tropa(3, &filas);
    CUnidad* girando = tropa->DarUnidad(1);
    ASSERT_EQ(girando->OrdenGirar(1.0f), 0);
    // The count is taken on request: this call both totals the soldiers with an action and sets
    // their flag, so it must come before the two reads.
    tropa->ContarUnidadesConAccion();
    EXPECT_EQ(tropa->DarUnidadesConAccion(), 1);
    EXPECT_NE(girando->DarFlags() & FLAG_UNIDAD_CON_ACCION, 0u);
    EXPECT_EQ(tropa->DarUnidad(0)->DarFlags() & FLAG_UNIDAD_CON_ACCION, 0u);
}

TEST_F(OperacionesTropaTest, TheWayRoundGoesByTheFarCornersOnlyWhenTheLineCutsTheFormation) {
    CTropa* tropa = Tropa(9, &filas);
    CLista<TVector2D> ruta;
    // Rows at x 9, 10 and 11, slots at z 9 to 11; the corners one unit further out.
    tropa->RodearFormacion(CrearVector2D(5, 13), CrearVector2D(15, 13), &ruta);
    ASSERT_EQ(ruta.DarNumElementos(), 1);
    EXPECT_FLOAT_EQ(ruta.DarCabeza()->elemento.z, 13.0f);

    // The list still holds the earlier route's point, and exactly three are expected afterwards,
    // so each call replaces the contents. The route is stored backwards, goal first, then the
    // corners from the goal's side to the start's.
    tropa->RodearFormacion(CrearVector2D(5, 10.5f), CrearVector2D(15, 10.5f), &ruta);
    const std::vector<TVector2D> puntos = Puntos(ruta);
    ASSERT_EQ(puntos.size(), 3u);
    EXPECT_FLOAT_EQ(puntos[0].x, 15.0f);
    // One unit out along the diagonal adds about 0.707 on each axis, which puts the corners at
    // 11.707 and, mirrored about 10, at 8.293. The line at z 13 passed outside that, while 10.5
    // cuts through.
    const float fuera = 11.0f + 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(puntos[1].x, fuera, 1e-4f) << "the corner nearest the goal first";
    EXPECT_NEAR(puntos[1].z, fuera, 1e-4f) << "on the side away from the reference point";
    EXPECT_NEAR(puntos[2].x, 20.0f - fuera, 1e-4f);

    // With start and goal the same point, clear of the formation, the route is still not empty: it
    // holds one point.
    tropa->RodearFormacion(CrearVector2D(5, 5), CrearVector2D(5, 5), &ruta);
    EXPECT_EQ(ruta.DarNumElementos(), 1);
}

}  // namespace
