// The troop movement's saved form: the route and the references into it, round trips mid-walk,
// and damaged streams.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "movement/MovimientoTropa.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/TropaMovimientoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::TBytesArchivo;

// Where the route starts in a movement's record with no wall references: the base record, the
// raw fields, the two absent wall references, the detour count and the path counters.
constexpr size_t kInicioRuta = 32 + 112 + 1 + 1 + 4 + 12;

// The tests save the fixture's movement to file "a". File "b" takes either the second save of a
// loaded copy, compared byte for byte with the first, or a damaged copy of "a".
class MovimientoTropaGuardadoTest : public CTropaMovimientoPrueba {
protected:
    void SetUp() override {
        CTropaMovimientoPrueba::SetUp();
        tropa = Tropa(5.5f, 5.5f);
        movimiento = tropa->DarMovimiento();
    }
    // Not every test writes both files. Removing an absent one merely fails, and the result is
    // ignored.
    void TearDown() override {
        std::remove(Ruta("a").c_str());
        std::remove(Ruta("b").c_str());
        CTropaMovimientoPrueba::TearDown();
    }
    static std::string Ruta(const char* nombre) {
        return prueba::RutaTemporal("movimiento_tropa", nombre);
    }
    // Saves or loads through a context made anew for each pass, so none of its state carries over
    // from a save to the next load. The movements loaded here are default-built, and the context
    // is what ties them to this world and troop. The tests expect 0 on success and 1 on a damaged
    // stream.
    int Pasar(const char* nombre, bool escribir, CMovimientoTropa* quien) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerTropa(tropa);
        return prueba::Pasar(Ruta(nombre), escribir, [&](CArchivo* archivo) {
            return quien->Serializar(archivo, &contexto);
        });
    }
    static void AnyadirFloat(TBytesArchivo* bytes, float valor) {
        // The float goes in as its raw 32-bit pattern, so the comparison is exact. Copying the
        // bytes avoids reading a float through an integer pointer, which the language does not
        // allow.
        uint32_t bits = 0;
        std::memcpy(&bits, &valor, sizeof bits);
        prueba::Anyadir32(bytes, bits);
    }
    // A section's record without wall references.
    static void AnyadirTramo(TBytesArchivo* bytes, const TTramoRuta& tramo) {
        // Order and widths must match the saved layout: 4 bytes of type, 32 for the four vectors,
        // 16 for the four floats, 2 single bytes, 12 for the three ids, 3 single bytes and 4 for
        // the speed. That makes 73 bytes, the size the damage test uses to find the node index.
        prueba::Anyadir32(bytes, static_cast<uint32_t>(tramo.nTipo));
        for (const TVector2D* v :
             {&tramo.vInicio, &tramo.vFin, &tramo.vDireccion, &tramo.vCentro}) {
            AnyadirFloat(bytes, v->x);
            AnyadirFloat(bytes, v->z);
        }
        for (float f : {tramo.fRadio, tramo.fAngulo, tramo.fAnguloInicio, tramo.fAnguloFin}) {
            AnyadirFloat(bytes, f);
        }
        bytes->push_back(tramo.bTramoCerrado);
        bytes->push_back(0);  // no wall section
        for (int32_t id : {tramo.nAccion, tramo.nIdEntrada, tramo.nIdEstructura}) {
            prueba::Anyadir32(bytes, static_cast<uint32_t>(id));
        }
        bytes->push_back(0);  // no joint
        bytes->push_back(tramo.bVelocidadPropia);
        bytes->push_back(tramo.bSaltar);
        AnyadirFloat(bytes, tramo.fVelocidadTramo);
    }
    // Waypoint, straight and point, the third the body's.
    void TresTramos() {
        Anyadir(movimiento, TRAMO_PARADA, P(5.5f, 5.5f), P(5.5f, 5.5f));
        Anyadir(movimiento, TRAMO_RECTO, P(5.5f, 5.5f), P(9.5f, 5.5f));
        TNodoTramo* punto = Anyadir(movimiento, TRAMO_PUNTO, P(9.5f, 5.5f), P(9.5f, 5.5f));
        punto->elemento->bTramoCerrado = 1;
        movimiento->PonerTramoActual(punto);
    }

    CTropa* tropa = nullptr;
    CMovimientoTropa* movimiento = nullptr;
};

TEST_F(MovimientoTropaGuardadoTest, AnIdleMovementLoadsWithoutSectionsOrNodes) {
    ASSERT_EQ(Pasar("a", true, movimiento), 0);
    CMovimientoTropa cargado;
    ASSERT_EQ(Pasar("a", false, &cargado), 0);
    EXPECT_EQ(cargado.DarTramos().DarNumElementos(), 0);
    EXPECT_EQ(cargado.DarTramoActual(), nullptr);
    EXPECT_EQ(cargado.DarTramoSiguienteRecto(), nullptr);
    EXPECT_EQ(cargado.DarTropa(), tropa);
    EXPECT_EQ(cargado.DarFlags(), kFlagsMovimientoTropa);
}

TEST_F(MovimientoTropaGuardadoTest, TheRouteIsSavedSectionBySectionAndTheCurrentNodeByIndex) {
    TresTramos();
    ASSERT_EQ(Pasar("a", true, movimiento), 0);
    const TBytesArchivo bytes = prueba::Leer(Ruta("a"));
    TBytesArchivo esperado;
    prueba::Anyadir32(&esperado, 3);
    // The expected bytes are built from the live list in its own order, so a skipped section, a
    // reordered field or a changed width shows up as a mismatch.
    for (const TNodoTramo* nodo = movimiento->DarTramos().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        AnyadirTramo(&esperado, *nodo->elemento);
    }
    esperado.push_back(1);  // the body's node: the third
    // Nodes are counted from 0, so the third is stored as 2.
    prueba::Anyadir32(&esperado, 2);
    esperado.push_back(0);  // no look-ahead
    // Checked before the slice is taken, since iterators past the vector's end would be undefined.
    ASSERT_GE(bytes.size(), kInicioRuta + esperado.size());
    EXPECT_EQ(TBytesArchivo(bytes.begin() + kInicioRuta,
                            bytes.begin() + kInicioRuta + esperado.size()),
              esperado);

    CMovimientoTropa cargado;
    ASSERT_EQ(Pasar("a", false, &cargado), 0);
    const TNodoTramo* tercero = cargado.DarTramos().DarCabeza()->siguiente->siguiente;
    // The index has to lead to a node of the loaded list, not to the one in the movement that was
    // saved.
    EXPECT_EQ(cargado.DarTramoActual(), tercero);
    EXPECT_EQ(tercero->elemento->bTramoCerrado, 1);
    ASSERT_EQ(Pasar("b", true, &cargado), 0);
    EXPECT_EQ(prueba::Leer(Ruta("b")), bytes);
}

TEST_F(MovimientoTropaGuardadoTest, AMovementSavedMidTurnLoadsAndSavesTheSame) {
    LevantarMuro();
    PonerFilas(tropa, 2, 2);
    ASSERT_TRUE(movimiento->IrA(P(20.5f, 3.5f), -1, false, true));
    bool enGiro = false;
    // Stops on the first tick that finds the body on a turn. The 3000 ticks only bound the loop,
    // and the assertion after it fails if no turn came up.
    for (int tick = 0; tick < 3000 && !enGiro; tick++) {
        tropa->Actualizar();
        enGiro = movimiento->DarTramoActual() &&
                 movimiento->DarTramoActual()->elemento->nTipo == TRAMO_GIRO;
    }
    ASSERT_TRUE(enGiro);
    ASSERT_EQ(Pasar("a", true, movimiento), 0);
    CMovimientoTropa cargado;
    ASSERT_EQ(Pasar("a", false, &cargado), 0);
    ASSERT_EQ(Pasar("b", true, &cargado), 0);
    EXPECT_EQ(prueba::Leer(Ruta("b")), prueba::Leer(Ruta("a")));
}

TEST_F(MovimientoTropaGuardadoTest, DamagedCountsAndNodesFailWithOneAndKeepNothing) {
    TresTramos();
    ASSERT_EQ(Pasar("a", true, movimiento), 0);
    const TBytesArchivo bytes = prueba::Leer(Ruta("a"));
    // Low byte of the current node's index: 162 bytes before the route, 4 for the count, 3 x 73
    // for the sections and 1 presence byte, so position 386.
    const size_t nodo = kInicioRuta + 4 + 3 * 73 + 1;
    struct TDanyo {
        size_t posicion;
        uint8_t valor;
    };
    // A route count past the bytes, a negative one, a node past the list, a negative node, and
    // a detour count past the bytes.
    for (const TDanyo& danyo : {TDanyo{kInicioRuta, 0xFF}, TDanyo{kInicioRuta + 3, 0x80},
                                TDanyo{nodo, 3}, TDanyo{nodo + 3, 0xFF},
                                TDanyo{kInicioRuta - 15, 0x40}}) {
        TBytesArchivo roto = bytes;
        // One byte is enough in each case, low bytes coming first: the count 3 becomes 255, or
        // negative through its top byte; the index 2 becomes 3, one past the last node, or
        // negative; the detour count gets 0x40 in its second byte, which adds 16384.
        roto[danyo.posicion] = danyo.valor;
        prueba::Escribir(Ruta("b"), roto);
        CMovimientoTropa cargado;
        EXPECT_EQ(Pasar("b", false, &cargado), 1) << danyo.posicion;
        EXPECT_EQ(cargado.DarTramos().DarNumElementos(), 0) << danyo.posicion;
        EXPECT_EQ(cargado.DarTramoActual(), nullptr) << danyo.posicion;
    }
    // Cuts the file at every seventh length, starting with an empty one. Even a cut near the end,
    // after the whole route, must be reported as a failure.
    for (size_t longitud = 0; longitud < bytes.size(); longitud += 7) {
        prueba::Escribir(Ruta("b"), TBytesArchivo(bytes.begin(), bytes.begin() + longitud));
        CMovimientoTropa cargado;
        EXPECT_EQ(Pasar("b", false, &cargado), 1) << longitud;
    }
}

}  // namespace
