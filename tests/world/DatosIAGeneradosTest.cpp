// The sample map's generated AI data file: the sample mission reads its records and analyses no
// village; without it every village is analysed and the records are the file's; a file that
// covers one of two villages keeps that record and the other village is analysed. The data root
// holds the generated scenario and terrain, so the analysis stands on the ground the generator
// saw.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/DatosIAMuestra.h"
#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "structures/Pueblo.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;
using escenario_muestra::TPuebloIAEscrito;

// Loads sample missions into a world and compares the AI records it ends up with, encoded again as
// a file, with the bytes of the generated file. Whether a test calls CopiarFicheroIA before
// CargarMision decides if the load finds records to read or has to analyse. An empty regiones
// marks a record that was read and a filled one a record that was analysed, so the tests can tell
// the two origins apart even where the bytes agree. The last test steps an analysis by hand and
// checks a record against it field by field.
constexpr const char* kTerreno = "Mapas/Romanos01/Romanos01.ter";
constexpr const char* kFicheroIA = "Mapas/Romanos01/Romanos01.ia";
// Written with backslashes as the mission load takes it; EscribirDosAldeas creates the same file
// under its forward-slash path, so the two spellings must change together.
constexpr const char* kDosAldeas = "Misiones\\Romanos\\DosAldeas.MSS";

// A second village on the west bank, clear of the camp, the meadow and the forest.
constexpr const char* kSegundaAldea =
    "\t*ESTRUCTURA\r\n\t{\r\n\t\t*DEFINICION PUEBLO_GALO\r\n\t\t*VISUAL PUEBLO_GALO1\r\n"
    "\t\t*NOMBRE \"OtraAldea\"\r\n\t\t*POSICION 10.5 0 34.5\r\n\t\t*ORIENTACION 0.0\r\n"
    "\t\t*HABITANTES 100\r\n\t}\r\n";

using TCeldas = std::vector<std::pair<int32_t, int32_t>>;

// Pairs compare by value and in order, and gtest prints their coordinates when two lists differ.
TCeldas Celdas(const std::vector<TPuntoCasilla>& puntos) {
    TCeldas celdas;
    for (const TPuntoCasilla& punto : puntos) {
        celdas.emplace_back(punto.x, punto.y);
    }
    return celdas;
}
// Flattens each triple to seven numbers, its three cells and then valor, so a difference in any
// one of them fails the comparison.
std::vector<std::vector<int32_t>> Valores(const std::vector<TTernaCasillas>& ternas) {
    std::vector<std::vector<int32_t>> valores;
    for (const TTernaCasillas& t : ternas) {
        valores.push_back({t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, t.valor});
    }
    return valores;
}

// The members are built in declaration order and destroyed in reverse: the root comes before the
// definitions, and the world, declared last, goes first, while the definitions and services still
// exist.
class DatosIAGeneradosTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_TRUE(raiz.Lista());
        ASSERT_TRUE(fs::exists(fs::path(VARNHOLT_DATA) / kFicheroIA))
            << "the sample data is built with the target sample_data";
        mundo.PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
    }
    // Runs before any member is destroyed, so the world closes with its mode, configuration and
    // desktop still alive.
    void TearDown() override { mundo.Cerrar(); }

    fs::path EnRaiz(const char* nombre) const { return fs::path(raiz.DarRaiz()) / nombre; }
    // Has to run before CargarMision, since the load is what looks for the file.
    void CopiarFicheroIA() const {
        fs::copy_file(fs::path(VARNHOLT_DATA) / kFicheroIA, EnRaiz(kFicheroIA),
                      fs::copy_options::overwrite_existing);
    }
    // The sample mission with a second village before its closing brace.
    void EscribirDosAldeas() const {
        std::string texto = prueba::Leer<std::string>(
            (fs::path(VARNHOLT_DATA) / "Misiones/Romanos/Romanos01.MSS").string());
        // Searches from the end because the blocks inside the mission have closing braces of their
        // own; the first one found from the start would put the village inside another block.
        const size_t cierre = texto.rfind('}');
        // A fatal assertion leaves only this helper, so the caller wraps the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NE(cierre, std::string::npos);
        texto.insert(cierre, kSegundaAldea);
        prueba::Escribir(EnRaiz("Misiones/Romanos/DosAldeas.MSS").string(), texto);
    }
    // Valid only after a load that returned 0: neither pointer on the way to the list is checked.
    const CLista<TDatosIAPueblo*>& Registros() const {
        return mundo.DarDatosIA()->DarDatosMapa()->DarPueblos();
    }
    // The load's records as the file holds them, in order.
    std::vector<TPuebloIAEscrito> Escritos() {
        std::vector<TPuebloIAEscrito> escritos;
        for (const auto* nodo = Registros().DarCabeza(); nodo; nodo = nodo->siguiente) {
            escritos.push_back(datos_ia_muestra::Escrito(&mundo, *nodo->elemento));
        }
        return escritos;
    }
    // Encodes the records as a complete file, so a vector with a single record can be compared
    // directly with a file of one village.
    static std::vector<uint8_t> Bytes(const std::vector<TPuebloIAEscrito>& registros) {
        return escenario_muestra::BytesDatosIA(registros).Bytes();
    }
    static std::vector<uint8_t> BytesFichero() {
        return prueba::Leer((fs::path(VARNHOLT_DATA) / kFicheroIA).string());
    }

    // Names the terrain but not the AI file, so the test without the file gets a root that lacks
    // it.
    CRaizMisionMuestra raiz{"datos_ia_generados", {kTerreno}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
};

TEST_F(DatosIAGeneradosTest, TheSampleMissionReadsItsFileAndAnalysesNoVillage) {
    CopiarFicheroIA();
    ASSERT_EQ(mundo.CargarMision(datos_ia_muestra::kMision, &modo), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    ASSERT_EQ(Registros().DarNumElementos(), mundo.DarMapa().DarPueblos().DarNumElementos());
    for (const auto* nodo = Registros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_TRUE(nodo->elemento->regiones.empty()) << "an analysed record has its regions";
    }
    EXPECT_EQ(Bytes(Escritos()), BytesFichero());
}

TEST_F(DatosIAGeneradosTest, WithoutTheFileEveryVillageIsAnalysedIntoTheFilesRecords) {
    ASSERT_EQ(mundo.CargarMision(datos_ia_muestra::kMision, &modo), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    // With an empty list the loop below would pass without checking anything.
    ASSERT_GT(Registros().DarNumElementos(), 0);
    for (const auto* nodo = Registros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_FALSE(nodo->elemento->regiones.empty()) << nodo->elemento->idPueblo;
    }
    EXPECT_EQ(Bytes(Escritos()), BytesFichero());
}

TEST_F(DatosIAGeneradosTest, AFileOfOneOfTwoVillagesKeepsItsRecordAndTheOtherIsAnalysed) {
    CopiarFicheroIA();
    ASSERT_NO_FATAL_FAILURE(EscribirDosAldeas());
    ASSERT_EQ(mundo.CargarMision(kDosAldeas, &modo), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    CVectorDinamico<CEstructura*>& pueblos = mundo.DarMapa().DarPueblos();
    ASSERT_EQ(pueblos.DarNumElementos(), 2);
    ASSERT_EQ(Registros().DarNumElementos(), 2);
    // The record read from the file is expected first and the analysed one after it; the count of
    // 2 asserted above makes both nodes safe to follow.
    const TDatosIAPueblo& leido = *Registros().DarCabeza()->elemento;
    const TDatosIAPueblo& analizado = *Registros().DarCabeza()->siguiente->elemento;
    EXPECT_TRUE(leido.regiones.empty());
    EXPECT_FALSE(analizado.regiones.empty());

    std::vector<TPuebloIAEscrito> deFichero = Escritos();
    EXPECT_EQ(Bytes({deFichero[0]}), BytesFichero());
    std::vector<TPuebloIAEscrito> analizados;
    // Analyses both villages afresh, giving an expected record for the village that the file does
    // not cover.
    ASSERT_TRUE(datos_ia_muestra::AnalizarPueblos(&mundo, &analizados));
    // The new results are indexed like the map's villages, not like the records. If village 0 has
    // the handle of the record read, the other is 1; otherwise it is 0.
    const int otra = pueblos[0]->DarHandle() == leido.idPueblo ? 1 : 0;
    EXPECT_EQ(analizado.idPueblo, pueblos[otra]->DarHandle());
    EXPECT_EQ(Bytes({deFichero[1]}), Bytes({analizados[otra]}));
}

// The record of an analysed village holds the analysis' outputs: the accesses of each class in
// the triple lists, the middles of the path accesses in the first point list, the other point
// lists, the gathering point as the two values, and the regions.
TEST_F(DatosIAGeneradosTest, AnAnalysedRecordHoldsTheOutputsOfTheAnalysisRunToItsEnd) {
    // No AI file is copied first, so the record under test comes from the load's own analysis.
    ASSERT_EQ(mundo.CargarMision(datos_ia_muestra::kMision, &modo), 0);
    ASSERT_EQ(mundo.DarMapa().DarPueblos().DarNumElementos(), 1);
    auto* pueblo = static_cast<CPueblo*>(mundo.DarMapa().DarPueblos()[0]);
    const TDatosIAPueblo& registro = *Registros().DarCabeza()->elemento;
    CAnalisisPueblo analisis;
    ASSERT_EQ(analisis.Init(&mundo, &mundo.DarMapa(), &mundo.DarAlturasTerreno()), 0);
    // Each call advances the analysis by one step; the cap of 100000 turns one that never finishes
    // into a failure of the assertion below instead of a hang.
    for (int paso = 0; analisis.DarEstado() != kEstadoFinAnalisisPueblo && paso < 100000; paso++) {
        analisis.Avanzar(pueblo);
    }
    ASSERT_EQ(analisis.DarEstado(), kEstadoFinAnalisisPueblo);

    EXPECT_EQ(registro.idPueblo, pueblo->DarHandle());
    for (int i = 0; i < kNumListasTernasPueblo; i++) {
        EXPECT_EQ(Valores(registro.ternas[i]), Valores(analisis.ternas[i])) << "triples " << i;
    }
    // The expected middles are the third cell of each triple in list 0: an access whose x3 is 12
    // and y3 is 7 gives the point (12, 7).
    TCeldas medios;
    for (const TTernaCasillas& acceso : analisis.ternas[0]) {
        medios.emplace_back(acceso.x3, acceso.y3);
    }
    EXPECT_EQ(Celdas(registro.puntos[0]), medios);
    // Starts at 1 because list 0 of the record was compared with the middles above, not with the
    // analysis' own list 0.
    for (int i = 1; i < kNumListasPuntosPueblo; i++) {
        EXPECT_EQ(Celdas(registro.puntos[i]), Celdas(analisis.puntos[i])) << "points " << i;
    }
    // The comparison above would also pass with equal lists that hold points, so emptiness is
    // checked separately.
    EXPECT_TRUE(registro.puntos[4].empty());
    EXPECT_EQ(registro.valor1, analisis.valor1);
    EXPECT_EQ(registro.valor2, analisis.valor2);
    // Fatal, because the loop below indexes both vectors by the record's size.
    ASSERT_EQ(registro.regiones.size(), analisis.regiones.size());
    for (size_t i = 0; i < registro.regiones.size(); i++) {
        EXPECT_EQ(registro.regiones[i].regiones, analisis.regiones[i].regiones) << "class " << i;
    }
}

}  // namespace
