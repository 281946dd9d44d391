// Camera sequence files: the recorder's lines read back as the same steps, the tolerant reader,
// one due step started per logic step, the steps' effect on the camera, and the playlist that
// plays recorded sequences one after the other.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/GrabadorCamara.h"
#include "interface/ListaReproduccion.h"
#include "interface/SecuenciaCamara.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "world/IModoJuego.h"

namespace {

// Follows camera scripts from recording to playback. CGrabadorCamara writes the camera's state as
// text lines, CSecuenciaCamara turns such text into TPasoCamara steps and starts the due ones on
// the camera, and CListaReproduccion asks through a callback for one named sequence after another.
// The mode class here offers nothing but a camera; a sequence receives it through Cargar, so the
// playback test calls Cargar before it feeds text with LeerTexto. A sequence linked to a playlist
// tells it when its steps have run out.
class CModoCamara : public IModoJuego {
public:
    explicit CModoCamara(ICamara* camara) : camara(camara) {}
    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return camara; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}

    ICamara* camara;
};

class SecuenciaCamaraTest : public MundoCamaraTest {
protected:
    void TearDown() override {
        // Several tests never write this file; remove then just returns an error, which is
        // ignored.
        std::remove(cam.c_str());
        MundoCamaraTest::TearDown();
    }
    // Parses with a fresh sequence that has no mode, which is enough because no step is played.
    // The steps are returned as a copy, since the sequence dies with the call.
    std::vector<TPasoCamara> Leer(const std::string& texto) {
        CSecuenciaCamara secuencia;
        secuencia.LeerTexto(texto.data(), texto.size());
        return secuencia.DarPasos();
    }

    std::string cam = prueba::RutaTemporal("secuencia", "Prueba.cam");
    CModoCamara modo{&camara};
};

TEST_F(SecuenciaCamaraTest, TheRecordersStepsReadBackAsTheSameSteps) {
    CGrabadorCamara grabador;
    camara.puntoMira = CrearVector3(3.5f, 0.0f, 4.25f);
    ASSERT_EQ(grabador.GrabarPaso(cam.c_str(), camara, 30), 0);  // the new file starts at 0
    camara.puntoMira = CrearVector3(6.0f, 0.0f, 7.0f);
    ASSERT_EQ(grabador.GrabarPaso(cam.c_str(), camara, 45), 0);
    // While the camera follows something, the recorder writes the entity's id, 77, in place of a
    // map point.
    camara.movimiento = CAMARA_SIGUIENDO;
    camara.enteSeguido.id = 77;
    ASSERT_EQ(grabador.GrabarPaso(cam.c_str(), camara, 60), 0);
    // Going from following to quiet gives a keyword without arguments.
    camara.movimiento = CAMARA_QUIETA;
    ASSERT_EQ(grabador.GrabarPaso(cam.c_str(), camara, 75), 0);
    // Closed before reading, so that the whole text is in the file.
    grabador.Cerrar();
    const std::string texto = prueba::Leer<std::string>(cam);
    // Compares the exact text: tabs, padded keywords, six decimals and CRLF line ends. The two
    // points were recorded 15 logic steps apart (30 and 45) and the second lasts 0.99 seconds,
    // which makes 0.066 seconds per logic step.
    EXPECT_EQ(texto,
              "// .CAM\r\n"
              "0.000000 \tIR_A_PUNTO      \t3.500000 \t4.250000 \t0.000000\r\n"
              "1.980000 \tIR_A_PUNTO      \t6.000000 \t7.000000 \t0.990000\r\n"
              "3.960000 \tENGANCHAR_A_TROPA \t77\r\n"
              "4.950000 \tQUEDARSE_QUIETO\r\n");

    CSecuenciaCamara secuencia;
    // Cuts the four characters of ".cam" and asks for ".seq" instead: Cargar replaces the
    // extension, so the sequence's name leads to its camera file.
    const std::string sinExtension = cam.substr(0, cam.size() - 4);
    ASSERT_EQ(secuencia.Cargar((sinExtension + ".seq").c_str(), &modo), 0);
    const std::vector<TPasoCamara>& pasos = secuencia.DarPasos();
    // Four steps from five lines, because the heading line is a comment.
    ASSERT_EQ(pasos.size(), 4u);
    EXPECT_EQ(pasos[1].tipo, PASO_CAMARA_IR_A_PUNTO);
    EXPECT_FLOAT_EQ(pasos[1].x, 6.0f);
    EXPECT_FLOAT_EQ(pasos[1].z, 7.0f);
    EXPECT_FLOAT_EQ(pasos[1].duracion, 0.99f);
    EXPECT_EQ(pasos[2].tipo, PASO_CAMARA_ENGANCHAR);
    EXPECT_EQ(pasos[2].idEnte, 77);
    EXPECT_FLOAT_EQ(pasos[2].tiempo, 3.96f);
    EXPECT_EQ(pasos[3].tipo, PASO_CAMARA_QUIETO);
}

TEST_F(SecuenciaCamaraTest, ARecordingThatCannotBeCreatedIsTriedAgain) {
    CGrabadorCamara grabador;
    const std::string mala = prueba::RutaTemporal("no", "carpeta/que/no/esta.cam");
    // The same recorder is used for both calls: after the failure it must still be able to open a
    // file.
    EXPECT_EQ(grabador.GrabarPaso(mala.c_str(), camara, 10), 1);
    EXPECT_EQ(grabador.GrabarPaso(cam.c_str(), camara, 20), 0);
}

TEST_F(SecuenciaCamaraTest, TheReaderTakesShortOrLowerCaseKeywordsAndSkipsComments) {
    struct TCaso {
        const char* texto;
        std::vector<int32_t> tipos;
    };
    // The expected types are 1 for I, 2 for E and 3 for Q. In the second row a single slash hides
    // the rest of its line, so "9 Q" gives no step.
    const TCaso casos[] = {
        {"// .CAM\r\n1 i 2 3 4\r\n2 e 5\r\n3 q", {1, 2, 3}},
        {"1 I 2 3 4 / 9 Q\n2 Ir_a_punto 5 6 7", {1, 1}},
        {"Q 1 2 q", {3}},          // a keyword without a step is skipped
        {"1 2 E 8", {2}},          // a second number replaces the time
        {"-1 Q 4", {}},            // -1 opens nothing; 4 is left open
        {"1 I", {1}},              // missing arguments read as 0
        {"nan E inf", {2}},
        {"", {}},
    };
    for (const TCaso& caso : casos) {
        std::vector<int32_t> tipos;
        for (const TPasoCamara& paso : Leer(caso.texto)) {
            tipos.push_back(paso.tipo);
        }
        EXPECT_EQ(tipos, caso.tipos) << caso.texto;
    }
    EXPECT_FLOAT_EQ(Leer("1 2 E 8")[0].tiempo, 2.0f);
    // Values that are not finite read as 0, both as time and as argument, while 1e30 fits in a
    // float and is kept.
    const std::vector<TPasoCamara> raros = Leer("nan E inf 1e30 I 1e30 nan 3");
    EXPECT_EQ(raros[0].tiempo, 0.0f);
    EXPECT_EQ(raros[0].idEnte, 0);
    EXPECT_EQ(raros[1].x, 1e30f);
    EXPECT_EQ(raros[1].z, 0.0f);
    // A number of 3000 digits is read as one value, and an id too large for 32 bits stops at
    // INT32_MAX instead of wrapping.
    EXPECT_EQ(Leer(std::string(3000, '7') + " E " + std::string(3000, '9'))[0].idEnte, INT32_MAX);
}

TEST_F(SecuenciaCamaraTest, AMissingFileIsAFailureAndOnlyTheFileNameIsCut) {
    CSecuenciaCamara secuencia;
    EXPECT_EQ(secuencia.Cargar(prueba::RutaTemporal("no", "esta.seq").c_str(), &modo), 1);
    EXPECT_EQ(secuencia.Cargar("Carpeta.v2/Partida.uno.seq", &modo), 1);
    // The name is cut at the first dot after the last slash, so "Partida.uno.seq" becomes
    // "Partida.cam" and the dot in "Carpeta.v2" stays. It is set even though the load failed.
    EXPECT_STREQ(secuencia.DarFichero(), "Carpeta.v2/Partida.cam");
}

TEST_F(SecuenciaCamaraTest, DueStepsStartOnConsecutiveLogicStepsAndMoveTheCamera) {
    CSecuenciaCamara secuencia;
    ASSERT_EQ(secuencia.Cargar("", &modo), 1);  // keeps the mode for the steps below
    // Two steps are due at time 0 and one at 5 seconds, so the first two compete for the same
    // logic step.
    const std::string texto = "0 I 10 10 0\r\n0 I 14 10 0.66\r\n5 Q";
    secuencia.LeerTexto(texto.data(), texto.size());
    secuencia.Paso();
    EXPECT_EQ(camara.puntoMira.x, 10.0f);  // duration 0: a jump that stays
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
    // The second step was already due, but it had to wait for this call.
    secuencia.Paso();
    EXPECT_EQ(camara.movimiento, CAMARA_MOVIENDO);
    // From x 10 to 14 in 0.66 seconds: ten logic steps of 0.066, so 4 / 10 = 0.4 per step.
    EXPECT_NEAR(camara.velocidadMovimiento, 0.4f, 1e-5f);
    int ticks = 0;
    // The limit of 20 keeps the test from hanging if the camera never arrives. The check below
    // allows 11 ticks, one more than the ten computed.
    while (camara.movimiento == CAMARA_MOVIENDO && ticks < 20) {
        camara.Tick();
        ticks++;
    }
    EXPECT_LE(ticks, 11);
    EXPECT_EQ(camara.puntoMira.x, 14.0f);
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
    // Two steps started; the third, due at 5 seconds, is still waiting.
    EXPECT_EQ(secuencia.DarIndice(), 2);
}

TEST_F(SecuenciaCamaraTest, APlaylistOfOneEntryWithADurationRestartsIt) {
    CListaReproduccion lista;
    std::vector<std::string> pedidas;
    lista.PonerReproducir([&](const char* nombre) { pedidas.emplace_back(nombre); });
    // Leading blanks, a comment after the entry, an empty line and a line with just a comment: one
    // entry must remain.
    const std::string texto = "  Batalla.seq 0.2 // two steps\r\n\r\n// nothing\r\n";
    lista.LeerTexto(texto.data(), texto.size());
    ASSERT_EQ(lista.DarEntradas().size(), 1u);
    for (int paso = 0; paso < 9; paso++) {
        lista.Paso();
    }
    // One start and two restarts within the nine steps.
    EXPECT_EQ(pedidas, std::vector<std::string>(3, "Batalla.seq"));
}

TEST_F(SecuenciaCamaraTest, AnEntryWithoutDurationEndsWithItsCameraSequence) {
    CListaReproduccion lista;
    std::vector<std::string> pedidas;
    lista.PonerReproducir([&](const char* nombre) { pedidas.emplace_back(nombre); });
    const std::string texto = "Uno\nDos 5\n";
    lista.LeerTexto(texto.data(), texto.size());
    CSecuenciaCamara secuencia;
    // Through this link the end of the sequence reaches the list; "Uno" has no duration, so
    // nothing else would move the list on.
    secuencia.PonerLista(&lista);
    lista.Paso();
    EXPECT_EQ(pedidas, std::vector<std::string>{"Uno"});
    secuencia.Paso();  // no steps: over at once
    lista.Paso();
    EXPECT_EQ(pedidas, (std::vector<std::string>{"Uno", "Dos"}));
}

TEST_F(SecuenciaCamaraTest, AnEmptyPlaylistPlaysNothing) {
    CListaReproduccion lista;
    int pedidas = 0;
    lista.PonerReproducir([&](const char*) { pedidas++; });
    lista.Paso();
    // An end notice with no entry playing must neither ask for anything nor fail.
    lista.FinSecuenciaCamara();
    lista.Paso();
    EXPECT_EQ(pedidas, 0);
    EXPECT_EQ(lista.Cargar(prueba::RutaTemporal("no", "lista.txt").c_str(), nullptr), 1);
    EXPECT_FALSE(lista.EstaCargada());
}

}  // namespace
