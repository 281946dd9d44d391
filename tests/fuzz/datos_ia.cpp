// Arbitrary bytes read as a map's AI data file over a 64 x 64 world of three villages: no file
// may crash the reader, trip a sanitizer or allocate from a count it does not hold; afterwards
// every record read is of one of the villages and every cell of it lies on the map. With
// VARNHOLT_FUZZ_SEMILLAS set, the first input writes the seeds to that folder.
//
// The records are read by Leer alone: a mission start (Init) also analyses every village the
// file lacks, which costs a second a village here and does not depend on the file, so it is
// done once, for the first input, where it shows every village getting its record.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/analysis/DatosIAMapa.h"
#include "tests/fuzz/MundoPueblosFuzz.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/fuzz/RaizFuzz.h"
#include "tools/EscritorDatosIA.h"

namespace {

constexpr const char* kFichero = "Mapas\\ia.dat";

bool EnMapa(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < prueba::kLadoMapaPueblos && y < prueba::kLadoMapaPueblos;
}

bool EsPueblo(CMundo* mundo, int32_t id) {
    CVectorDinamico<CEstructura*>& pueblos = mundo->DarMapa().DarPueblos();
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        if (pueblos[i]->DarHandle() == id) return true;
    }
    return false;
}

bool CeldasEnMapa(const TDatosIAPueblo& datos) {
    for (const auto& lista : datos.puntos) {
        for (const TPuntoCasilla& p : lista) {
            if (!EnMapa(p.x, p.y)) return false;
        }
    }
    for (const auto& lista : datos.ternas) {
        for (const TTernaCasillas& t : lista) {
            if (!EnMapa(t.x1, t.y1) || !EnMapa(t.x2, t.y2) || !EnMapa(t.x3, t.y3)) return false;
        }
    }
    return true;
}

// A file of one full record per village, and one of no record.
void GuardarSemillas(const char* carpeta) {
    using namespace escenario_muestra;
    std::vector<TPuebloIAEscrito> pueblos;
    for (const TVector2D& posicion : prueba::kPosicionesPueblos) {
        TPuebloIAEscrito pueblo;
        pueblo.casilla = {static_cast<int32_t>(posicion.x), static_cast<int32_t>(posicion.z)};
        pueblo.puntos[1] = {{1, 2}, {63, 0}};
        pueblo.ternas[0] = {{{4, 5}, {6, 7}, {5, 6}, 3}};
        pueblo.puntos[0] = {{5, 6}};
        pueblo.valor1 = 4;
        pueblo.valor2 = 9;
        pueblos.push_back(pueblo);
    }
    const std::string ruta = std::string(carpeta) + "/";
    fuzz::Exigir(EscribirDatosIA(ruta + "pueblos.ia", pueblos) &&
                     EscribirDatosIA(ruta + "vacio.ia", {}),
                 "a seed is not written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const std::filesystem::path raiz = fuzz::CrearRaizPropia("datos_ia", {"Mapas"});
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    if (!fuzz::EscribirBytes((raiz / "Mapas" / "ia.dat").string(), datos, tamano)) {
        return 0;
    }
    CMundo* mundo = fuzz::MundoPueblos();
    static CDatosIAMapa mapaIA;
    static bool completado = false;
    if (!completado) {
        completado = true;
        fuzz::Exigir(mapaIA.Init(mundo, kFichero) == 0, "a file name is refused");
        CVectorDinamico<CEstructura*>& pueblos = mundo->DarMapa().DarPueblos();
        for (int i = 0; i < pueblos.DarNumElementos(); i++) {
            fuzz::Exigir(mapaIA.DarDatosPueblo(pueblos[i]->DarHandle()) != nullptr,
                         "a village has no record");
        }
    } else {
        // The records of the last input go; the world stays.
        mapaIA.End();
        static_cast<void>(mapaIA.Leer(kFichero));
    }
    for (const auto* nodo = mapaIA.DarPueblos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        fuzz::Exigir(EsPueblo(mundo, nodo->elemento->idPueblo), "a record is of no village");
        fuzz::Exigir(CeldasEnMapa(*nodo->elemento), "a record holds a cell off the map");
    }
    return 0;
}
