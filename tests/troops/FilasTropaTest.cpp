// A troop's rows of slots: table and generated layouts, the slot assignment and its reserves, the
// front-to-back links, gap closing and the slot corrected against the map.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "tests/troops/FormacionTropaPrueba.h"

namespace {

// Builds troops with two kinds of formation and checks which soldier stands on which slot and
// where the slots lie. filas gets its soldiers per row from a formula, while tabla has places that
// several soldiers share and keeps the surplus as reserves. Tropa lays out the rows and then
// assigns the slots; from there the tests remove soldiers, move the reference point, overwrite the
// id arrays or change map cells, and call the step under test. A soldier without a slot has row
// -1, and an empty slot holds id -1.
class FilasTropaTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        tabla.tortuga = true;
        tabla.amplitudC = 1.0f;
        tabla.amplitudF = 1.0f;
    }
    // With tortuga set the layout needs no row formula, so Columnas is never called for it.
    CDefFormacion tabla;
};

TEST_F(FilasTropaTest, TableFormationsShareTheirSlotsAndKeepTheRestInReserve) {
    struct Caso {
        // columnas is the number of places in row 0 alone, and enPuesto and reservas add up to
        // soldados: 26 soldiers are 20 on places and 6 waiting.
        int32_t soldados, filas, columnas, enPuesto, reservas;
    };
    const Caso casos[] = {
        {9, 1, 2, 4, 5}, {12, 2, 2, 10, 2}, {16, 4, 2, 16, 0}, {26, 4, 3, 20, 6}, {46, 8, 5, 46, 0},
    };
    for (const Caso& c : casos) {
        CTropa* tropa = Tropa(c.soldados, &tabla);
        ASSERT_EQ(tropa->DarNumFilas(), c.filas) << c.soldados;
        EXPECT_EQ(tropa->DarFila(0)->DarNumPosiciones(), c.columnas) << c.soldados;
        EXPECT_EQ(EnPuesto(tropa), c.enPuesto) << c.soldados;
        int32_t sinPuesto = 0;
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            sinPuesto += nodo->elemento->DarFila() < 0 ? 1 : 0;
        }
        EXPECT_EQ(sinPuesto, c.reservas) << c.soldados;
    }
}

TEST_F(FilasTropaTest, DeadlyContactsAreRecountedAsTheOrdinarySoldiersOnPlaces) {
    CDefinicionesTropaPrueba::Unidad("CENTURIA", "CENTURION", 0, "CUADRO");
    CTropa* tropa = Tropa(9, &tabla);
    ASSERT_EQ(EnPuesto(tropa), 4);
    auto* centurion = new CUnidad;
    ASSERT_EQ(centurion->Init("CENTURIA", CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
    ASSERT_TRUE(tropa->AnyadirUnidad(centurion));
    // Put on a place by hand, so that only its type can keep it out of the count; the troop has
    // four ordinary soldiers on places.
    centurion->PonerPuesto(0, 0);
    // A starting value no count could give, which shows that the recount begins afresh.
    tropa->PonerContactosMortales(-2);
    tropa->RecontarContactosMortales();
    EXPECT_EQ(tropa->DarContactosMortales(), 4) << "neither the reserves nor the centurion";
}

TEST_F(FilasTropaTest, SoldiersSharingASlotAreNumberedInListOrder) {
    CTropa* tropa = Tropa(12, &tabla);
    std::vector<int16_t> indices;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* u = nodo->elemento;
        if (u->DarFila() == 1 && u->DarColumna() == 0) {
            indices.push_back(u->DarIndicePuesto());
        }
    }
    EXPECT_EQ(indices, (std::vector<int16_t>{0, 1, 2}));
}

TEST_F(FilasTropaTest, AFallenSoldierIsReplacedAtOnceByTheLastReserve) {
    CTropa* tropa = Tropa(12, &tabla);
    // A heading other than the 0 the soldiers were made with, so the check on DarAngulo below
    // proves that the reserve takes over the troop's.
    tropa->PonerOrientacion(0.5f, false);
    CUnidad* caido = nullptr;
    std::vector<CUnidad*> reservas;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarFila() < 0) {
            reservas.push_back(nodo->elemento);
        } else if (!caido) {
            caido = nodo->elemento;
        }
    }
    ASSERT_EQ(reservas.size(), 2u);
    // Row and column are read first, because leaving the troop resets the fallen soldier's row to
    // -1.
    const int32_t fila = caido->DarFila();
    const int32_t columna = caido->DarColumna();
    tropa->QuitarUnidad(caido);
    CUnidad* ultima = reservas.back();
    EXPECT_EQ(ultima->DarFila(), fila);
    EXPECT_EQ(ultima->DarColumna(), columna);
    EXPECT_EQ(Ids(tropa, fila)[columna], ultima->DarHandle());
    const TVector2D puesto = tropa->DarFila(fila)->DarPosiciones()[columna];
    EXPECT_FLOAT_EQ(ultima->DarPosicion2D().x, puesto.x);
    EXPECT_FLOAT_EQ(ultima->DarPosicion2D().z, puesto.z);
    EXPECT_FLOAT_EQ(ultima->DarAngulo(), 0.5f);
    EXPECT_EQ(reservas.front()->DarFila(), -1) << "only one reserve steps in";
    EXPECT_EQ(caido->DarFila(), -1);
    mundo.DestruirUnidad(caido);
}

TEST_F(FilasTropaTest, BelowTenSoldiersATableFormationTurnsIntoItsTypesSmallTroopFormation) {
    CDefFormacion pequenya;
    Columnas(&pequenya, 3.0f);
    pequenya.maximoUnidades = 20;
    // The cast gives both list entries one pointer type; a bare nullptr would leave the loop's
    // list without a single type to deduce.
    for (CDefFormacion* deTipo : {&pequenya, static_cast<CDefFormacion*>(nullptr)}) {
        SCOPED_TRACE(deTipo ? "with a small troop formation" : "without one");
        soldado->formacionTropaPequenya = deTipo;
        CTropa* tropa = Tropa(11, &tabla);
        auto perder = [&] {
            CUnidad* caido = tropa->DarUnidad(0);
            tropa->QuitarUnidad(caido);
            mundo.DestruirUnidad(caido);
        };
        perder();
        EXPECT_EQ(tropa->DarFormacion(), &tabla) << "ten soldiers keep the table";
        perder();
        if (deTipo) {
            EXPECT_EQ(tropa->DarFormacion(), &pequenya);
            // Nine soldiers by the formula of three per row: three full rows and nobody in
            // reserve.
            EXPECT_EQ(tropa->DarNumFilas(), 3);
            EXPECT_EQ(EnPuesto(tropa), 9);
        } else {
            EXPECT_EQ(tropa->DarFormacion(), &tabla);
        }
    }
}

TEST_F(FilasTropaTest, SevenSoldiersInThreeColumnsLeaveTwoEmptySlotsInTheLastRow) {
    CTropa* tropa = Tropa(7, &filas);
    ASSERT_EQ(tropa->DarNumFilas(), 3);
    // Soldiers coming up from behind fill the farthest slots first: the front.
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The troop heads along +x from x = 10, so at x = 2 all seven stand behind it.
        nodo->elemento->Colocar(2.0f, 10.0f);
    }
    tropa->AsignarPuestos();
    EXPECT_EQ(EnPuesto(tropa), 7);
    int32_t vacios = 0;
    for (int32_t f = 0; f < 3; f++) {
        for (int32_t id : Ids(tropa, f)) {
            vacios += id == -1 ? 1 : 0;
        }
    }
    EXPECT_EQ(vacios, 2);
    // Seven soldiers in threes need three rows, which have nine slots; both spare ones must be in
    // row 2.
    const std::vector<int32_t> ultima = Ids(tropa, 2);
    EXPECT_EQ(std::count(ultima.begin(), ultima.end(), -1), 2) << "the empties are at the back";
}

TEST_F(FilasTropaTest, AFormulaOfNoOrNegativeColumnsMakesNoRows) {
    for (float columnas : {0.0f, -2.0f}) {
        Columnas(&filas, columnas);
        CTropa* tropa = Tropa(5, &filas);
        EXPECT_EQ(tropa->DarNumFilas(), 0) << columnas;
        EXPECT_EQ(EnPuesto(tropa), 0) << columnas;
        // A row of -1 means no slot; the answer is then the troop's reference point, so such
        // soldiers still have a position.
        const TVector2D p = tropa->DarPosicionFormacion(-1, -1, false);
        EXPECT_FLOAT_EQ(p.x, 10.0f);
        EXPECT_FLOAT_EQ(p.z, 10.0f);
    }
}

TEST_F(FilasTropaTest, TheLayoutIsCentredOnTheReferencePointAndLinkedFrontToBack) {
    Columnas(&filas, 2.0f);
    CTropa* tropa = Tropa(6, &filas);
    ASSERT_EQ(tropa->DarNumFilas(), 3);
    const TVector2D centro = tropa->DarCentroPuestos();
    // Rows a unit apart lie at x = 11, 10 and 9, which average to the reference point's 10.
    EXPECT_NEAR(centro.x, 10.0f, 1e-5f);
    EXPECT_NEAR(centro.z, 10.0f, 1e-5f);
    // Row 0 is ahead, row 1 on the reference point (it counts as behind), row 2 behind.
    EXPECT_EQ(tropa->DarFilaDelante(), 0);
    // Row 1 has no row to refer to and follows the troop's movement instead, while row 2 refers to
    // row 1.
    EXPECT_EQ(tropa->DarFila(1)->DarFilaReferencia(), -1);
    EXPECT_TRUE(tropa->DarFila(1)->SigueMovimiento());
    EXPECT_EQ(tropa->DarFila(2)->DarFilaReferencia(), 1);
    EXPECT_EQ(tropa->DarFila(0)->DarFilaReferencia(), -1);
    EXPECT_FALSE(tropa->DarFila(0)->SigueMovimiento());
}

TEST_F(FilasTropaTest, WithEveryRowAheadThereIsNoLeadRowAndTheRearmostLeads) {
    Columnas(&filas, 2.0f);
    CTropa* tropa = Tropa(6, &filas);
    // With false only the reference point moves: the rows stay at x = 11, 10 and 9, all ahead of
    // 5, until EnlazarFilas links them again.
    tropa->Colocar(CrearVector2D(5.0f, 10.0f), false);
    tropa->EnlazarFilas();
    EXPECT_EQ(tropa->DarFilaDelante(), 2);
    for (int32_t f = 0; f < 3; f++) {
        EXPECT_FALSE(tropa->DarFila(f)->SigueMovimiento()) << f;
    }
    // The references now run unbroken from the back to the front, with no row tied to the troop's
    // movement.
    EXPECT_EQ(tropa->DarFila(2)->DarFilaReferencia(), 1);
    EXPECT_EQ(tropa->DarFila(1)->DarFilaReferencia(), 0);
}

TEST_F(FilasTropaTest, MovingAndTurningCarryTheSlots) {
    Columnas(&filas, 2.0f);
    CTropa* tropa = Tropa(4, &filas);
    const TVector2D antes = tropa->DarFila(0)->DarPosiciones()[0];
    // With true the slots go along by the same (2, 1).
    tropa->Colocar(CrearVector2D(12.0f, 11.0f), true);
    const TVector2D movido = tropa->DarFila(0)->DarPosiciones()[0];
    EXPECT_FLOAT_EQ(movido.x, antes.x + 2.0f);
    EXPECT_FLOAT_EQ(movido.z, antes.z + 1.0f);
    // Taken before the turn, since the expected slot is this offset turned by 90 degrees about
    // (12, 11): (x, z) becomes (-z, x), so (0.5, 0.5) would give (-0.5, 0.5).
    const TVector2D relativo = tropa->DarPosicionRelativa(0, 0);
    tropa->PonerOrientacion(1.5707963f, true);
    const TVector2D girado = tropa->DarFila(0)->DarPosiciones()[0];
    EXPECT_NEAR(girado.x, 12.0f - relativo.z, 1e-5f);
    EXPECT_NEAR(girado.z, 11.0f + relativo.x, 1e-5f);
}

// Ids as a grid of rows; 0 an empty slot, others a soldier by number.
struct CasoHuecos {
    const char* nombre;
    std::vector<std::vector<int32_t>> antes;
    std::vector<std::vector<int32_t>> despues;
    int operacion;  // 0 diagonal, 1 columns, 2 last row
};

TEST_F(FilasTropaTest, GapsCloseTowardsTheFront) {
    // In the first case the gap at row 0, column 0 is filled by 5 from row 1, column 1, and not by
    // 4 straight behind it; the gap 5 leaves stays open. In the column case the lone 8 moves up
    // two rows, past the second gap.
    const CasoHuecos casos[] = {
        {"diagonal from the left", {{0, 2, 3}, {4, 5, 6}, {7, 8, 9}},
         {{5, 2, 3}, {4, 0, 6}, {7, 8, 9}}, 0},
        {"diagonal from the right", {{1, 2, 0}, {4, 5, 6}, {7, 8, 9}},
         {{1, 2, 5}, {4, 0, 6}, {7, 8, 9}}, 0},
        {"a column closes up in order", {{1, 0, 3}, {4, 0, 6}, {7, 8, 9}},
         {{1, 8, 3}, {4, 0, 6}, {7, 0, 9}}, 1},
        {"the last row packs to the left", {{1, 2, 3}, {0, 5, 0}},
         {{1, 2, 3}, {5, 0, 0}}, 2},
    };
    for (const CasoHuecos& c : casos) {
        const int32_t numFilas = static_cast<int32_t>(c.antes.size());
        Columnas(&filas, 3.0f);
        CTropa* tropa = Tropa(3 * numFilas, &filas);
        std::vector<int32_t> ids;
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento->DarHandle());
        }
        auto id = [&](int32_t n) { return n == 0 ? -1 : ids[n - 1]; };
        for (int32_t f = 0; f < numFilas; f++) {
            for (int32_t k = 0; k < 3; k++) {
                // Only the row's ids are overwritten; the soldiers' own rows and columns stay as
                // assigned, so the result is judged by the ids alone.
                tropa->DarFila(f)->DarIdsUnidades()[k] = id(c.antes[f][k]);
            }
        }
        if (c.operacion == 0) {
            tropa->CerrarHuecosDiagonal();
        } else if (c.operacion == 1) {
            tropa->CerrarHuecosColumnas();
        } else {
            tropa->CompactarUltimaFila();
        }
        for (int32_t f = 0; f < numFilas; f++) {
            std::vector<int32_t> esperados;
            for (int32_t n : c.despues[f]) {
                esperados.push_back(id(n));
            }
            EXPECT_EQ(Ids(tropa, f), esperados) << c.nombre << " row " << f;
        }
    }
}

TEST_F(FilasTropaTest, TableFormationsAndMachinesKeepTheirGaps) {
    CTropa* tropa = Tropa(12, &tabla);
    const int32_t primero = Ids(tropa, 0)[0];
    // A hole at the front, such as the diagonal step fills in a formula formation.
    tropa->DarFila(0)->DarIdsUnidades()[0] = -1;
    tropa->CerrarHuecosDiagonal();
    tropa->CerrarHuecosColumnas();
    tropa->CompactarUltimaFila();
    EXPECT_EQ(Ids(tropa, 0)[0], -1);
    // Puts the id back so the row agrees with its soldiers again before the troop is deleted.
    tropa->DarFila(0)->DarIdsUnidades()[0] = primero;
}

TEST_F(FilasTropaTest, ASlotInABlockedCellSlidesAlongItsRowTowardsTheFarEnd) {
    Columnas(&filas, 3.0f);
    CTropa* tropa = Tropa(3, &filas);
    const TVector2D primero = tropa->DarFila(0)->DarPosiciones()[0];
    const TVector2D ultimo = tropa->DarFila(0)->DarPosiciones()[2];
    TCasillaLogica bloqueada;
    bloqueada.palabra[0] = bloqueada.palabra[1] = 0x1;
    // PonerCasilla takes z first and x second, here and in the other tests.
    mundo.DarMapa().PonerCasilla(static_cast<int>(primero.z), static_cast<int>(primero.x),
                                 bloqueada);
    TVector2D punto;
    // Starts true, so the false below has to be written by the call: sliding along the row does
    // not count as moved, unlike the push out of an obstacle in the last test.
    bool movido = true;
    tropa->DarPosicionValidaFormacion(&punto, 0, 0, false, &movido, nullptr);
    EXPECT_FALSE(movido);
    EXPECT_FALSE(mundo.DarMapa().DarCasilla(static_cast<int>(punto.x), static_cast<int>(punto.z))
                     .palabra[0] &
                 0x1);
    // On the row's line, a whole number of 0.03 steps towards its last slot.
    const TVector2D recorrido = punto.Diferencia(primero);
    const TVector2D fila = ultimo.Diferencia(primero);
    EXPECT_NEAR(recorrido.ProductoCruzado(fila), 0.0f, 1e-4f);
    EXPECT_GT(recorrido.ProductoEscalar(fila), 0.0f);
    const float pasos = recorrido.Modulo() / 0.03f;
    EXPECT_NEAR(pasos, std::round(pasos), 1e-2f);
}

TEST_F(FilasTropaTest, ASlotAcrossALineTheTroopMayNotCrossFallsBackToTheReferencePoint) {
    Columnas(&filas, 1.0f);
    CTropa* tropa = Tropa(3, &filas);
    const TVector2D delante = tropa->DarFila(0)->DarPosiciones()[0];
    const int cx = static_cast<int>(delante.x);
    const int cz = static_cast<int>(delante.z);
    TCasillaLogica otraZona;
    // 0x10000 alone leaves the slot at (11, 10); together with 0x800 in the same cell it sends it
    // back to (10, 10).
    otraZona.palabra[0] = otraZona.palabra[1] = 0x10000;
    mundo.DarMapa().PonerCasilla(cz, cx, otraZona);
    TVector2D punto;
    bool movido = false;
    tropa->DarPosicionValidaFormacion(&punto, 0, 0, false, &movido, nullptr);
    EXPECT_FLOAT_EQ(punto.x, delante.x) << "nothing stops the line: the slot stays";
    TCasillaLogica puerta;
    puerta.palabra[0] = puerta.palabra[1] = 0x10000 | 0x800;
    mundo.DarMapa().PonerCasilla(cz, cx, puerta);
    tropa->DarPosicionValidaFormacion(&punto, 0, 0, false, &movido, nullptr);
    EXPECT_FLOAT_EQ(punto.x, 10.0f);
    EXPECT_FLOAT_EQ(punto.z, 10.0f);
}

// A blocked slot is sent somewhere its soldier can walk to, or else to the reference point: a
// row laid across a wall's foot must not leave a soldier walking for ever, its troop never
// formed.
TEST_F(FilasTropaTest, ABlockedSlotWithNoPlaceToWalkToFallsBackToTheReferencePoint) {
    struct Caso {
        const char* nombre;
        uint32_t ultimaCelda;  // the cell of the row's last slot; every other cell of the row is
                               // a wall's
        float z;               // the troop's, apart from the other case's
    };
    const Caso casos[] = {
        {"the whole row and its centre on the wall", 0x8000, 5.0f},
        {"the only free place beyond a line the troop may not cross", 0x10000 | 0x800, 15.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The walls of the first case remain in the map, since the world is not reset between
        // cases; z = 5 and z = 15 keep the two apart.
        CTropa* tropa = Tropa(9, &filas, 10.0f, c.z);
        const TVector2D primero = tropa->DarFila(0)->DarPosiciones()[0];
        const TVector2D ultimo = tropa->DarFila(0)->DarPosiciones()[2];
        const TVector2D centro = tropa->DarFila(0)->DarCentro(nullptr);
        // Row 0 lies one unit ahead of the troop, so landing on the reference point cannot be
        // confused with landing on the row's centre.
        ASSERT_GT(centro.Diferencia(CrearVector2D(10.0f, c.z)).Modulo(), 0.5f);
        TCasillaLogica muro;
        muro.palabra[0] = muro.palabra[1] = 0x8000;
        const TVector2D paso = ultimo.Diferencia(primero).Escalar(0.01f);
        // The row is two units long, so 101 samples lie 0.02 apart and no cell it crosses is
        // missed.
        for (int i = 0; i <= 100; i++) {
            const TVector2D q = primero.Sumar(paso.Escalar(static_cast<float>(i)));
            mundo.DarMapa().PonerCasilla(static_cast<int>(q.z), static_cast<int>(q.x), muro);
        }
        TCasillaLogica fin;
        fin.palabra[0] = fin.palabra[1] = c.ultimaCelda;
        // Written after the loop, which has already made this cell a wall too.
        mundo.DarMapa().PonerCasilla(static_cast<int>(ultimo.z), static_cast<int>(ultimo.x), fin);
        TVector2D punto;
        bool movido = true;
        tropa->DarPosicionValidaFormacion(&punto, 0, 0, false, &movido, nullptr);
        EXPECT_FLOAT_EQ(punto.x, 10.0f);
        EXPECT_FLOAT_EQ(punto.z, c.z);
    }
}

TEST_F(FilasTropaTest, ATableSlotPushedOutOfABigObstacleReportsMoved) {
    CTropa* tropa = Tropa(9, &tabla);
    const TVector2D puesto = tropa->DarFila(0)->DarPosiciones()[0];
    const CObstaculo* obstaculo = Obstaculo(puesto.Sumar(CrearVector2D(0.1f, 0.0f)), 0.5f);
    // The obstacle was added after the troop was built, so the list must be refreshed before the
    // slot is corrected.
    tropa->ActualizarObstaculosCercanos();
    TVector2D punto;
    bool movido = false;
    tropa->DarPosicionValidaFormacion(&punto, 0, 0, false, &movido, nullptr);
    EXPECT_TRUE(movido);
    // From 0.1 away the slot is pushed to the obstacle's edge, 0.5 from its centre.
    EXPECT_NEAR(punto.Diferencia(obstaculo->centro).Modulo(), 0.5f, 1e-5f);
}

}  // namespace
