// The voice-over queue and the synchronisation points of cut scenes: how long lines last, the
// subtitle, sounds stopped at once, points released together with the camera, and the saved
// queue.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/ColaLocuciones.h"
#include "interface/EsperaSecuencia.h"
#include "script/Handle.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/interface/MundoCamara.h"

namespace {

// Records the subtitle and the sounds; the cinemascope is ready when told.
class CServiciosPrueba : public IServiciosLocucion {
public:
    // A null text is stored as an empty string, so a cleared subtitle and a null one look alike;
    // the loop in TicksMostrado ends on that empty string.
    void PonerSubtitulo(const char* texto, int32_t a, int32_t b) override {
        subtitulo = texto ? texto : "";
        valores = {a, b};
    }
    bool CinemascopeCompleto() const override { return listo; }
    // Only codes in duraciones can be played. An unknown one returns false and leaves both outputs
    // untouched, so the caller has to fall back on the line's own length. Sound numbers count up
    // from 1.
    bool TocarLocucion(const char* codigo, int32_t* sonido, int32_t* ms) override {
        const auto it = duraciones.find(codigo);
        if (it == duraciones.end()) {
            return false;
        }
        *sonido = ++ultimo;
        *ms = it->second;
        sonando.push_back(*sonido);
        return true;
    }
    void PararSonido(int32_t sonido) override { parados.push_back(sonido); }

    std::string subtitulo;
    std::vector<int32_t> valores;
    bool listo = true;
    std::map<std::string, int32_t> duraciones{{"VOZ1", 2500}};
    int32_t ultimo = 0;
    std::vector<int32_t> sonando;
    std::vector<int32_t> parados;
};

class LocucionesTest : public MundoCamaraTest {
protected:
    // The base fixture supplies the camera and the script environment, so it goes first. The queue
    // is ready before the wait object receives its address.
    void SetUp() override {
        MundoCamaraTest::SetUp();
        ASSERT_EQ(cola.Init(&servicios), 0);
        cola.PonerActiva(true);
        ASSERT_EQ(espera.Init(&camara, &cola), 0);
        espera.PonerActiva(true);
        espera.PonerEntornoScript(&entorno);
    }
    // Ticks until the subtitle is cleared.
    int TicksMostrado() {
        // The first step starts the line and is not counted; each later step counts as one tick.
        // The limit of 1000 turns a line that never ends into a failed comparison instead of a
        // hang.
        int ticks = 0;
        cola.Paso();
        while (!servicios.subtitulo.empty() && ticks < 1000) {
            cola.Paso();
            ticks++;
        }
        return ticks;
    }

    CServiciosPrueba servicios;
    CColaLocuciones cola;
    CEsperaSecuencia espera;
};

TEST_F(LocucionesTest, ALineLastsItsMillisecondsOrItsSoundsWholeSeconds) {
    struct TCaso {
        const char* sonido;
        int32_t ms;
        int ticks;
    };
    // A tick is 66 ms and fractions are dropped: 3000 / 66 gives 45 and 660 / 66 gives 10. VOZ1
    // lasts 2500 ms, counted as three whole seconds, so it takes 45 ticks whether the line asks
    // for 100 ms or 9000. NADA and VOZ12 have no sound and keep their own time; VOZ12 also shows
    // that the code must match whole, not by its beginning.
    const TCaso casos[] = {{"", 3000, 45}, {"VOZ1", 100, 45}, {"VOZ1", 9000, 45},
                           {"NADA", 660, 10}, {"VOZ12", 660, 10}};
    for (const TCaso& caso : casos) {
        cola.Anyadir(caso.sonido, "Ave", caso.ms, 3, 4);
        EXPECT_EQ(TicksMostrado(), caso.ticks) << caso.sonido << " " << caso.ms;
        EXPECT_TRUE(cola.DarLocuciones().empty());
    }
    // Every line was added with 3 and 4, so the zeros come from the clearing of the subtitle at
    // its end.
    EXPECT_EQ(servicios.valores, (std::vector<int32_t>{0, 0}));
}

TEST_F(LocucionesTest, ALineWaitsForTheCinemascopeAndVaciarStopsItsSoundAtOnce) {
    servicios.listo = false;
    cola.Anyadir("VOZ1", "Ave", 1000, 1, 2);
    cola.Paso();
    EXPECT_TRUE(servicios.sonando.empty());
    servicios.listo = true;
    cola.Paso();
    ASSERT_EQ(servicios.sonando.size(), 1u);
    EXPECT_EQ(servicios.subtitulo, "Ave");
    EXPECT_EQ(servicios.valores, (std::vector<int32_t>{1, 2}));
    cola.Vaciar();
    // Comparing the whole lists proves that the one sound played was stopped once, and that no
    // other number was stopped.
    EXPECT_EQ(servicios.parados, servicios.sonando);
    EXPECT_TRUE(cola.DarLocuciones().empty());
}

TEST_F(LocucionesTest, TwoPointsInARowAreReleasedOnSuccessiveTicks) {
    auto* handle = new CHandleBool;
    ASSERT_EQ(handle->Init(), 0);
    entorno.RegistrarHandle(handle);
    espera.PonerHandle(handle);
    espera.AnyadirPuntoSincronia();
    espera.AnyadirPuntoSincronia();
    camara.EjecutarOrdenes();
    EXPECT_TRUE(espera.Listo());
    // Each point stands both in the camera's orders and in the voice queue. One step releases a
    // single point, taking one entry from each side and setting the handle, even though a second
    // point is right behind it.
    espera.Paso();
    EXPECT_EQ(espera.DarPendientes(), 1);
    EXPECT_TRUE(handle->DarValor());
    EXPECT_EQ(camara.ordenes.size(), 1u);
    EXPECT_EQ(cola.DarLocuciones().size(), 1u);
    espera.Paso();
    EXPECT_EQ(espera.DarPendientes(), 0);
    EXPECT_TRUE(camara.ordenes.empty());
    EXPECT_TRUE(cola.DarLocuciones().empty());
    // With nothing pending a further step must leave the count at 0, not take it below.
    espera.Paso();
    EXPECT_EQ(espera.DarPendientes(), 0);
}

TEST_F(LocucionesTest, APointWaitsForALineBeforeIt) {
    // 66 ms is exactly one tick, so one step of the queue starts the line and the next ends it.
    // Until then the point is held by the queue, although the camera's orders have already been
    // run.
    cola.Anyadir("", "Uno", 66, 0, 0);
    espera.AnyadirPuntoSincronia();
    camara.EjecutarOrdenes();
    espera.Paso();
    EXPECT_EQ(espera.DarPendientes(), 1);
    cola.Paso();  // starts
    cola.Paso();  // over
    espera.Paso();
    EXPECT_EQ(espera.DarPendientes(), 0);
}

TEST_F(LocucionesTest, TheSavedQueueReadsBackWholeAndATruncatedOneFails) {
    const std::string ruta = prueba::RutaTemporal("locuciones", "cola.sav");
    cola.Anyadir("VOZ1", "Ave", 1000, 1, 2);
    cola.AnyadirPuntoSincronia();
    cola.Anyadir("", nullptr, 2000, 0, 0);
    // The step starts the first line, so the file holds a line in progress, a synchronisation
    // point and a waiting line without text. The waiting one must come back with 2000 / 66 = 30
    // ticks.
    cola.Paso();
    ASSERT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* a) { return cola.Serializar(a, nullptr); }),
              0);
    const std::vector<uint8_t> bytes = prueba::Leer(ruta);
    CColaLocuciones otra;
    ASSERT_EQ(prueba::Pasar(ruta, false, [&](CArchivo* a) { return otra.Serializar(a, nullptr); }),
              0);
    ASSERT_EQ(otra.DarLocuciones().size(), 3u);
    EXPECT_STREQ(otra.DarLocuciones().front().texto, "Ave");
    EXPECT_STREQ(otra.DarLocuciones().front().sonido, "VOZ1");
    EXPECT_EQ(otra.DarLocuciones().back().ticksRestantes, 30);
    EXPECT_EQ(otra.DarLocuciones().back().texto, nullptr);
    EXPECT_TRUE(otra.EstaActiva());
    // Every shorter beginning of the file is tried, from no bytes to all but the last, each on a
    // new queue so that nothing read by an earlier attempt helps the next.
    for (size_t largo = 0; largo < bytes.size(); largo++) {
        prueba::Escribir(ruta, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        CColaLocuciones rota;
        EXPECT_NE(
            prueba::Pasar(ruta, false, [&](CArchivo* a) { return rota.Serializar(a, nullptr); }),
            0)
            << largo;
    }
    std::remove(ruta.c_str());
}

}  // namespace
