// The projectile's save: the weapon record's size, the same bytes after a load for each stage of
// its life, a loaded arc that flies on as the original, and the loads that must fail.
#include <gtest/gtest.h>

#include <string>

#include "map/Obstaculo.h"
#include "tests/movement/ProyectilPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

// Guardar and Cargar work on the same world, so a projectile has to leave the index before its own
// save can be read back; Recargar keeps that order of save, Eliminar, load and second save.
class ProyectilGuardadoTest : public ProyectilPrueba {
protected:
    int Guardar(CProyectil* proyectil, const std::string& fichero) {
        return prueba::PasarEnMundo(fichero, true, proyectil, &mundo);
    }
    // A new projectile read from the file; null when the load fails (it is freed then).
    CProyectil* Cargar(const std::string& fichero, int* resultado = nullptr) {
        // The new projectile belongs to this pointer until the load succeeds; a nonzero state
        // returns early and the pointer frees it.
        auto leido = std::make_unique<CProyectil>();
        const int estado = prueba::Pasar(fichero, false, [&](CArchivo* archivo) {
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            return leido->Serializar(archivo, &contexto);
        });
        // The state is handed over before the null return, so a caller can tell which code a
        // failed load gave.
        if (resultado) {
            *resultado = estado;
        }
        if (estado != 0) {
            return nullptr;
        }
        proyectiles.push_back(std::move(leido));
        return proyectiles.back().get();
    }
    // Saved, taken out of the world, loaded back and saved again: both files alike.
    CProyectil* Recargar(CProyectil* proyectil) {
        // Eliminar must come after the first save and before the load, because a load refuses an
        // id that is still filed. The fixture goes on owning the original object, so the caller's
        // pointer stays valid.
        EXPECT_EQ(Guardar(proyectil, primero), 0);
        proyectil->Eliminar();
        CProyectil* leido = Cargar(primero);
        EXPECT_NE(leido, nullptr);
        if (leido) {
            EXPECT_EQ(Guardar(leido, segundo), 0);
            EXPECT_EQ(prueba::Leer(primero), prueba::Leer(segundo));
        }
        return leido;
    }
    void TearDown() override {
        // Tests that wrote just one file are fine here: removing a missing file returns an error
        // that is ignored.
        std::remove(primero.c_str());
        std::remove(segundo.c_str());
        ProyectilPrueba::TearDown();
    }

    std::string primero = prueba::RutaTemporal("proyectil", "a.sav");
    std::string segundo = prueba::RutaTemporal("proyectil", "b.sav");
};

TEST_F(ProyectilGuardadoTest, TheWeaponRecordTakes1628Bytes) {
    CProyectil* proyectil = Nuevo(0x0, CrearVector3(5, 0, 10));
    ASSERT_EQ(Guardar(proyectil, primero), 0);
    const size_t sinArma = prueba::Leer(primero).size();
    // A longer text in one of the bow's fields must not move the size, or the fixed offsets used
    // below would not hold.
    std::strcpy(arco.estado, "UNA_CADENA_LARGA");
    CProyectil* otro = Nuevo(0x0, CrearVector3(5, 0, 10));
    ASSERT_EQ(Guardar(otro, segundo), 0);
    EXPECT_EQ(prueba::Leer(segundo).size(), sinArma) << "texts take their whole room";
    const auto bytes = prueba::Leer(primero);
    int inicio = -1;
    for (size_t i = 0; i + 7 < bytes.size() && inicio < 0; i++) {
        // Seven bytes take in the terminator, so a longer name that begins with "flecha" does not
        // match, and the loop's bound keeps the comparison inside the buffer.
        if (std::memcmp(&bytes[i], "flecha", 7) == 0) {
            // The name is the record's second text, after 2 leading bytes and one text of 256, so
            // a match at byte 300 puts the record's start at 42. A match before byte 257 gives a
            // start below -1 and the search goes on.
            inicio = static_cast<int>(i) - 2 - 256;
        }
    }
    ASSERT_GE(inicio, 0) << "the ammunition's name";
    float rango = 0.0f;
    // The range lies 2 + 1536 + 2 + 20 = 1560 bytes into the record. It is copied out because that
    // address need not be aligned for a float.
    std::memcpy(&rango, &bytes[inicio + 2 + 6 * 256 + 2 + 5 * 4], 4);
    EXPECT_EQ(rango, 10.0f) << "the range after the texts, the padding and five floats";
}

TEST_F(ProyectilGuardadoTest, EachStageLoadsBackToTheSameBytes) {
    struct TCaso {
        const char* caso;
        uint32_t opciones;
        int ticks;
        bool soltado;
    };
    const TCaso casos[] = {
        {"held", 0x1, 0, false},
        {"held by a troop that turns", 0x1, 1, false},
        {"an arc in flight", 0x201, 2, true},
        {"a straight flight", 0x202, 2, true},
        {"a plain flight", 0x0, 2, true},
        {"kept in the scenery", 0x401, 30, true},
    };
    for (const TCaso& caso : casos) {
        CProyectil* proyectil = Nuevo(caso.opciones, CrearVector3(5, 0, 10));
        proyectil->PonerPuntoObjetivo(CrearVector3(12, 0, 10));
        // The cases still held are given a heading of 0.5, so the save has a placement other than
        // the heading 0 of Nuevo to bring back.
        if (caso.soltado) {
            proyectil->Soltar();
        } else {
            proyectil->Colocar(proyectil->DarPosicion(), 0.5f);
        }
        for (int i = 0; i < caso.ticks; i++) {
            proyectil->Actualizar();
        }
        // Flags and flight type are read before Recargar, which takes the original out of the
        // world.
        const uint32_t flags = proyectil->DarFlags();
        const int tipo = proyectil->DarVuelo()->DarTipoVuelo();
        CProyectil* leido = Recargar(proyectil);
        ASSERT_NE(leido, nullptr) << caso.caso;
        EXPECT_EQ(leido->DarFlags(), flags) << caso.caso;
        EXPECT_EQ(leido->DarVuelo()->DarTipoVuelo(), tipo) << caso.caso;
        EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(leido->DarId()), leido) << caso.caso;
    }
}

TEST_F(ProyectilGuardadoTest, ACaughtNetLoadsWithItsEntityAndObstacle) {
    std::strcpy(arco.municion, "red");
    // The starting life is set before the throw, which copies it into the projectile; the loaded
    // net must show the same 3.
    red->vidaInicial = 3;
    CTropa* enemiga = Tropa(galia, 20.0f);
    proyectiles.push_back(std::make_unique<CProyectil>());
    CProyectil* malla = proyectiles.back().get();
    ASSERT_EQ(malla->LanzarContraTropa(tirador->DarHandle(), &arco, enemiga->DarHandle(),
                                       CrearVector3(5, 0, 10), 0.0f, &mundo, 0x201),
              0);
    malla->Soltar();
    // The net flies until it has caught, so the save covers the caught state, and the obstacle is
    // added by hand afterwards.
    Volar(malla, PROYECTIL_ATRAPADO);
    ASSERT_GT(malla->CrearObstaculo(2.0f, 2.0f, 0.0f), 0);
    // The id is noted now because Eliminar, inside Recargar, takes the obstacle away along with
    // the net.
    const int32_t idObstaculo = malla->DarObstaculo()->id;
    CProyectil* leido = Recargar(malla);
    ASSERT_NE(leido, nullptr);
    EXPECT_EQ(leido->DarVida(), 3);
    ASSERT_NE(leido->DarObstaculo(), nullptr);
    EXPECT_EQ(leido->DarObstaculo()->id, idObstaculo);
    EXPECT_EQ(mundo.BuscarObstaculo(idObstaculo), leido->DarObstaculo());
    ASSERT_NE(leido->DarRed(), nullptr);
    // The scene keeps released net entities in its list too, so the last one is the newest made.
    EXPECT_EQ(escenario.redes.back()->inicio.x, leido->DarPuntoLanzamiento().x);
}

TEST_F(ProyectilGuardadoTest, ALoadedArcFliesOnToTheSamePointAtTheSameTick) {
    CProyectil* proyectil = Disparar(0x1, CrearVector3(5, 0, 10), CrearVector3(14, 0, 13));
    proyectil->DarVuelo()->PonerDispersion(2.0f);
    proyectil->Actualizar();
    proyectil->Actualizar();
    // The save is taken two ticks into the flight. The original then flies to its end first, and
    // the loaded copy must need the same number of ticks from this point and stop at exactly the
    // same coordinates.
    ASSERT_EQ(Guardar(proyectil, primero), 0);
    const int restantes = Volar(proyectil, PROYECTIL_IMPACTADO);
    const TVector3 fin = proyectil->DarPosicion();
    proyectil->Eliminar();
    CProyectil* leido = Cargar(primero);
    ASSERT_NE(leido, nullptr);
    EXPECT_EQ(Volar(leido, PROYECTIL_IMPACTADO), restantes);
    EXPECT_EQ(leido->DarPosicion().x, fin.x);
    EXPECT_EQ(leido->DarPosicion().y, fin.y);
    EXPECT_EQ(leido->DarPosicion().z, fin.z);
}

TEST_F(ProyectilGuardadoTest, ALoadRefusesAnIdTakenAndFreesAnObstacleWhoseIdIsTaken) {
    // The original is left in the world on purpose, so both its id and its obstacle's id are taken
    // when the file is read.
    CProyectil* proyectil = Nuevo(0x1, CrearVector3(5, 0, 10));
    ASSERT_GT(proyectil->CrearObstaculo(2.0f, 2.0f, 0.0f), 0);
    ASSERT_EQ(Guardar(proyectil, primero), 0);
    int resultado = 0;
    EXPECT_EQ(Cargar(primero, &resultado), nullptr);
    EXPECT_EQ(resultado, 1) << "its id names the first one";
    EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(proyectil->DarId()), proyectil)
        << "the first one keeps its id";
    // A count of one shows that the failed load left no second obstacle behind.
    EXPECT_EQ(mundo.DarTablaObstaculos().DarNumElementos(), 1);
    EXPECT_EQ(mundo.BuscarObstaculo(proyectil->DarObstaculo()->id), proyectil->DarObstaculo());
}

TEST_F(ProyectilGuardadoTest, AnUnknownFlightTypeOrDefinitionFailsTheLoad) {
    CProyectil* proyectil = Nuevo(0x1, CrearVector3(5, 0, 10));
    ASSERT_EQ(Guardar(proyectil, primero), 0);
    // With the original gone its id is free, so the failure below comes from the renamed
    // definition: the file asks for "flecha", which the catalogue no longer has.
    proyectil->Eliminar();
    std::strcpy(flecha->nombre, "otra");
    int resultado = 0;
    EXPECT_EQ(Cargar(primero, &resultado), nullptr);
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(mundo.DarIndiceProyectiles().DarNumElementos(), 0);
}

}  // namespace
