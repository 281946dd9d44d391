// The acknowledgements a computer player sends an allied local player: texts by kind from their
// file, the chat line and voice cue, the shared table's references and the lock-step sequence.
#include "ai/strategies/AcksCPU.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaPrueba.h"
#include "base/TablaTextos.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "tests/ai/RaizDatosIAPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// Both strings are owned copies, so a recorded line can still be compared after the sender's
// buffers have changed or gone.
struct TLineaChat {
    int32_t tipo;
    std::u16string emisor;
    std::u16string texto;
};

// Records what reaches the interface. Chat lines and voice cues go to separate lists, each in
// order of arrival, so a test can check that one came without the other.
class InterfazAcksPrueba : public CInterfazJuegoMuda {
public:
    void AnyadirMensajeChat(int32_t tipo, const char16_t* emisor, const char16_t* texto,
                            const char16_t*) override {
        // Building the strings copies up to the terminator, so emisor and texto must not be null
        // here. The fourth argument is not recorded.
        lineas.push_back({tipo, emisor, texto});
    }
    void TocarVoz(int32_t voz) override { voces.push_back(voz); }

    std::vector<TLineaChat> lineas;
    std::vector<int32_t> voces;
};

// The localized texts of the test, UTF-16 with its byte-order mark.
void EscribirTextos(const std::filesystem::path& ruta, const std::u16string& texto) {
    // Opening a file for writing creates the file but not its folders, so these have to exist
    // first.
    std::filesystem::create_directories(ruta.parent_path());
    FILE* f = std::fopen(ruta.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The mark is written from memory just as the characters are, so both have the same byte order
    // whatever the machine.
    const char16_t marca = 0xFEFF;
    std::fwrite(&marca, sizeof marca, 1, f);
    // The size is a count of 16-bit units, and no terminator is written.
    std::fwrite(texto.data(), sizeof(char16_t), texto.size(), f);
    std::fclose(f);
}

// One kind with three texts on a single line, and one spread over several lines whose block also
// holds *OTRA, a keyword that adds no text. The expected counts are therefore 3 and 1.
const char kAcks[] =
    "{\n*APOYO { *TEXTO LTEXT_A1 *TEXTO LTEXT_A2 *TEXTO LTEXT_A3 }\n"
    "*NO_PUEDO\n{\n\t*TEXTO LTEXT_SOLO\n\t*OTRA 1\n}\n}\n";

class AcksCPUTest : public RaizDatosIAPrueba {
protected:
    void SetUp() override {
        RaizDatosIAPrueba::SetUp();
        EscribirTextos(carpeta / "Textos/Acks.dat",
                       u"LTEXT_A1 = \"Voy\"\r\nLTEXT_A2 = \"Alli estare\"\r\n"
                       u"LTEXT_A3 = \"En camino\"\r\nLTEXT_SOLO = \"No puedo\"\r\n");
        // The texts must be loaded before a test reads its acknowledgements file, because the
        // table ends up holding the localized string and not the LTEXT_ key.
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        IniciarDiplomacia();
        mundo.PonerModoJuego(&modo);
        // The seed is global and some tests set it to fixed values, so it is kept here for
        // TearDown to put back.
        semilla = DarSemillaAleatorio();
    }
    void TearDown() override {
        TerminarDiplomacia();
        DescargarTextos();
        PonerSemillaAleatorio(semilla);
        RaizDatosIAPrueba::TearDown();
    }

    // Civilizations c0 (local), c1 (allied with c0) and c2 (on its own).
    void Civilizaciones(int local = 0) {
        // The names follow the indexes of civs. The list is only ever appended to, so a test calls
        // this once; a second call would leave civs[0] to civs[2] pointing at the first three.
        for (const char* nombre : {"c0", "c1", "c2"}) {
            CCivilizacion* civilizacion = mundo.NuevaCivilizacion(nombre);
            ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
            AnyadirJugadorDeCivilizacion(civilizacion);
            civs.push_back(civilizacion);
        }
        // Alliances start once all three civilizations and their players exist, and the c0 and c1
        // pair is joined after that.
        ASSERT_EQ(IniciarAlianzas(), 0);
        CrearAlianza(civs[0], civs[1], true);
        PonerJugadorLocal(DarJugadorDeCivilizacion(civs[size_t(local)]));
    }
    InterfazAcksPrueba& Interfaz() { return modo.interfaz; }

    // Declared before mundo, which is given its address in SetUp: members are destroyed in reverse
    // order, so the mode outlives the world.
    CModoJuegoCon<InterfazAcksPrueba> modo;
    CMundo mundo;
    std::vector<CCivilizacion*> civs;
    uint32_t semilla = 1;
};

TEST_F(AcksCPUTest, TheFileGivesEachKindTheTextsOfItsKeys) {
    Escribir("Def/DefAcksCPU.dat", kAcks);
    CTablaAcksCPU tabla;
    CargarAcksCPU(&tabla);
    EXPECT_TRUE(tabla.cargada);
    // The load itself counts as the first reference.
    EXPECT_EQ(tabla.referencias, 1);
    EXPECT_EQ(tabla.textos[ACK_CPU_APOYO].DarNumElementos(), 3);
    EXPECT_EQ(tabla.textos[ACK_CPU_PUEBLO].DarNumElementos(), 0);
    ASSERT_EQ(tabla.textos[ACK_CPU_NO_PUEDO].DarNumElementos(), 1);
    EXPECT_EQ(std::u16string(tabla.textos[ACK_CPU_NO_PUEDO].DarCabeza()->elemento), u"No puedo");
    // There are five kinds, 0 to 4, so 5 is the first index past the end and -1 the last before
    // the start.
    EXPECT_EQ(tabla.DarTextos(5), nullptr);
    EXPECT_EQ(tabla.DarTextos(-1), nullptr);
}

TEST_F(AcksCPUTest, AnUnknownTopLevelKeywordEndsTheReadingWithWhatWasRead) {
    Escribir("Def/DefAcksCPU.dat", "{\n*APOYO { *TEXTO LTEXT_A1 }\n*RARO 1\n"
                                   "*NO_PUEDO { *TEXTO LTEXT_SOLO }\n}\n");
    CTablaAcksCPU tabla;
    CargarAcksCPU(&tabla);
    EXPECT_TRUE(tabla.cargada);
    // *RARO stands between the two blocks: the text before it is kept, while the *NO_PUEDO block
    // after it is not reached.
    EXPECT_EQ(tabla.textos[ACK_CPU_APOYO].DarNumElementos(), 1);
    EXPECT_EQ(tabla.textos[ACK_CPU_NO_PUEDO].DarNumElementos(), 0);
}

TEST_F(AcksCPUTest, WithoutTheFileEveryLineReadsUnknown) {
    CTablaAcksCPU tabla;
    // No file has been written, yet the table still counts as loaded, only with its lists empty.
    CargarAcksCPU(&tabla);
    EXPECT_TRUE(tabla.cargada);
    Civilizaciones();
    for (int32_t tipo = 0; tipo < kNumTiposAckCPU; ++tipo) {
        tabla.Enviar(&mundo, civs[1], tipo);
    }
    ASSERT_EQ(Interfaz().lineas.size(), size_t(kNumTiposAckCPU));
    for (const TLineaChat& linea : Interfaz().lineas) {
        EXPECT_EQ(linea.texto, u"Unknown");
    }
    // The cue is 22 plus the kind, from 22 for kind 0 to 26 for kind 4, and it sounds even when
    // the kind has no text.
    EXPECT_EQ(Interfaz().voces, (std::vector<int32_t>{22, 23, 24, 25, 26}));
}

TEST_F(AcksCPUTest, OnlyAnAlliedLocalPlayerIsTold) {
    Escribir("Def/DefAcksCPU.dat", kAcks);
    CTablaAcksCPU tabla;
    CargarAcksCPU(&tabla);
    Civilizaciones();
    // The local player is c0, which has no alliance with c2, so neither the line nor the voice may
    // arrive.
    tabla.Enviar(&mundo, civs[2], ACK_CPU_NO_PUEDO);
    EXPECT_TRUE(Interfaz().lineas.empty());
    EXPECT_TRUE(Interfaz().voces.empty());

    // A kind with one text always shows it, with the sender's wide name and the kind's cue.
    for (int i = 0; i < 3; ++i) {
        tabla.Enviar(&mundo, civs[1], ACK_CPU_NO_PUEDO);
    }
    ASSERT_EQ(Interfaz().lineas.size(), 3u);
    for (const TLineaChat& linea : Interfaz().lineas) {
        EXPECT_EQ(linea.tipo, 2);
        EXPECT_EQ(linea.emisor, std::u16string(civs[1]->DarNombreAncho()));
        EXPECT_EQ(linea.texto, u"No puedo");
    }
    EXPECT_EQ(Interfaz().voces, (std::vector<int32_t>{26, 26, 26}));

    // A kind outside the table, or no civilization, tells nothing.
    tabla.Enviar(&mundo, civs[1], kNumTiposAckCPU);
    tabla.Enviar(&mundo, nullptr, ACK_CPU_APOYO);
    // Still the three lines from the loop, so neither of the two calls above added one.
    EXPECT_EQ(Interfaz().lineas.size(), 3u);
}

TEST_F(AcksCPUTest, TheDrawLeavesTheSharedSequenceWhereItWas) {
    Escribir("Def/DefAcksCPU.dat", kAcks);
    CTablaAcksCPU tabla;
    CargarAcksCPU(&tabla);
    // The text is the one the seed gives: the same seed, the same text.
    std::vector<std::u16string> textos;
    // Seed 7 comes twice to compare its two draws; the third seed checks that another value is
    // left in place too.
    for (uint32_t s : {7u, 7u, 1234567u}) {
        PonerSemillaAleatorio(s);
        textos.emplace_back(DarTextoAckAleatorio(tabla.textos[ACK_CPU_APOYO]));
        EXPECT_EQ(DarSemillaAleatorio(), s);
    }
    EXPECT_EQ(textos[0], textos[1]);

    // An outer freeze stays.
    PonerAleatorioCongelado(true);
    (void)DarTextoAckAleatorio(tabla.textos[ACK_CPU_APOYO]);
    // The draw has to give back the frozen state it found; simply unfreezing at its end would fail
    // here.
    EXPECT_TRUE(EstaAleatorioCongelado());
    // The freeze is global and TearDown does not lift it, so it must not outlast the test.
    PonerAleatorioCongelado(false);
}

TEST_F(AcksCPUTest, WhoeverIsLocalTheSeedIsTheSame) {
    Escribir("Def/DefAcksCPU.dat", kAcks);
    CTablaAcksCPU tabla;
    CargarAcksCPU(&tabla);
    Civilizaciones(0);
    PonerSemillaAleatorio(99);
    tabla.Enviar(&mundo, civs[1], ACK_CPU_APOYO);
    const uint32_t aliado = DarSemillaAleatorio();
    ASSERT_EQ(Interfaz().lineas.size(), 1u);

    // Now c2 is local and is no ally of c1, so the second send shows nothing and the count stays
    // at 1.
    PonerJugadorLocal(DarJugadorDeCivilizacion(civs[2]));
    PonerSemillaAleatorio(99);
    tabla.Enviar(&mundo, civs[1], ACK_CPU_APOYO);
    EXPECT_EQ(Interfaz().lineas.size(), 1u);
    // Machines in lock-step each have a different local player. If showing the line moved the
    // seed, their sequences would part here.
    EXPECT_EQ(DarSemillaAleatorio(), aliado);
    EXPECT_EQ(aliado, 99u);
}

TEST_F(AcksCPUTest, TheSharedTableLivesWhileAStrategyHoldsIt) {
    Escribir("Def/DefAcksCPU.dat", kAcks);
    // The count of 2 below holds only if no other strategy has the table at the start.
    ASSERT_EQ(DarTablaAcksCPU(), nullptr);
    auto* primera = new CEstrategiaPrueba;
    auto* segunda = new CEstrategiaPrueba;
    ASSERT_EQ(primera->Init(&mundo), 0);
    ASSERT_EQ(segunda->Init(&mundo), 0);
    CTablaAcksCPU* tabla = DarTablaAcksCPU();
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(tabla->referencias, 2);
    EXPECT_EQ(tabla->textos[ACK_CPU_APOYO].DarNumElementos(), 3);

    delete primera;
    // The same pointer shows that the table was kept, not freed and loaded again.
    EXPECT_EQ(DarTablaAcksCPU(), tabla);
    EXPECT_EQ(tabla->referencias, 1);
    delete segunda;
    EXPECT_EQ(DarTablaAcksCPU(), nullptr);

    // A third strategy loads it again; a strategy that was never set up holds none.
    Escribir("Def/DefAcksCPU.dat", "{\n*APOYO { *TEXTO LTEXT_A1 }\n}\n");
    // Deleted without Init while there is no table, so its destructor must not count on having a
    // reference to give back.
    delete new CEstrategiaPrueba;
    // A local object, so it is destroyed when the test body ends, before TearDown and before the
    // fixture's world goes.
    CEstrategiaPrueba tercera;
    ASSERT_EQ(tercera.Init(&mundo), 0);
    ASSERT_NE(DarTablaAcksCPU(), nullptr);
    EXPECT_EQ(DarTablaAcksCPU()->referencias, 1);
    EXPECT_EQ(DarTablaAcksCPU()->textos[ACK_CPU_APOYO].DarNumElementos(), 1);

    // The strategy's acknowledgement goes out as its civilization's.
    Civilizaciones();
    // Init ran without a civilization; the sender has to be set before the acknowledgement, since
    // c1 is the one allied with the local c0.
    tercera.PonerCivilizacion(civs[1]);
    tercera.EnviarAck(ACK_CPU_APOYO);
    ASSERT_EQ(Interfaz().lineas.size(), 1u);
    // The rewritten file has a single text for this kind, so the draw can only give this one.
    EXPECT_EQ(Interfaz().lineas[0].texto, u"Voy");
    EXPECT_EQ(Interfaz().voces, std::vector<int32_t>{22});
}

}  // namespace
