// Arbitrary bytes opened as a data archive by the archive reader: it must neither crash nor trip
// a sanitizer, and every entry its walk names must read as an entry of the size it reports, with
// seeks and steps back kept inside it. The reader is built into the target, so that it is the
// same code the program loads as its plugin.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fuzz/FicheroTemporal.h"
#include "zipdll/Unzip.h"

extern "C" zipdll::Archive* CreateUnzip();
extern "C" void DeleteUnzip(zipdll::Archive* archive);

namespace {

// The entries read of one archive: enough for any seed, few enough for a quick input.
constexpr int kEntradasMaximas = 32;
constexpr uint32_t kTrozo = 4096;

void Exigir(bool cumplido) {
    if (!cumplido) {
        __builtin_trap();
    }
}

// Reads the entry to its end in pieces, then checks the moves at its ends.
void LeerEntrada(zipdll::Archive& archivo, int entrada) {
    int64_t tamano = -1;
    Exigir(archivo.Size(entrada, &tamano) == 0 && tamano >= 0);
    std::vector<uint8_t> trozo(kTrozo);
    int64_t leidos = 0;
    for (uint32_t n = 1; n > 0; leidos += n) {
        Exigir(archivo.Read(entrada, trozo.data(), kTrozo, &n) == 0 && n <= kTrozo);
    }
    int64_t posicion = -1;
    Exigir(leidos == tamano && archivo.Position(entrada, &posicion) == 0 && posicion == tamano &&
           archivo.AtEnd(entrada) == zipdll::kAtEnd);
    Exigir(archivo.Seek(entrada, 1, 1) != 0 && archivo.Seek(entrada, -1, 0) != 0);
    if (tamano > 0) {
        uint8_t byte = 0;
        Exigir(archivo.StepBack(entrada) == 0 && archivo.ReadByte(entrada, &byte) == 0);
    }
    Exigir(archivo.Seek(entrada, 0, 0) == 0 &&
           archivo.AtEnd(entrada) == (tamano > 0 ? 0 : zipdll::kAtEnd));
}

void Recorrer(zipdll::Archive& archivo) {
    std::vector<std::string> nombres;
    char nombre[zipdll::kNameSize];
    for (bool hay = archivo.FindFirst(nombre, sizeof nombre, "", 0);
         hay && int(nombres.size()) < kEntradasMaximas;
         hay = archivo.FindNext(nombre, sizeof nombre, "", 0)) {
        nombres.emplace_back(nombre);
    }
    for (const std::string& nombreEntrada : nombres) {
        uint32_t fecha = 0;
        static_cast<void>(archivo.EntryDate(nombreEntrada.c_str(), &fecha));
        int entrada = -1;
        if (archivo.Locate(nombreEntrada.c_str(), &entrada) == zipdll::kFound) {
            LeerEntrada(archivo, entrada);
            archivo.CloseEntry(entrada);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("archivo.zip", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    zipdll::Archive* archivo = CreateUnzip();
    Exigir(archivo != nullptr);
    if (archivo->Open(ruta.c_str()) == 0) {
        Recorrer(*archivo);
        archivo->Close();
    }
    DeleteUnzip(archivo);
    std::remove(ruta.c_str());
    return 0;
}
