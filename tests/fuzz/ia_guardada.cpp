// Arbitrary bytes read as a saved computer-player strategy or tactic: the first byte picks the
// kind by its type code (strategies -1 to 6, then tactics 1 to 33, any other byte wraps round), the
// rest is the block. The load must neither crash nor trip a sanitizer, and what loads must save
// and load again into a fresh object of the same kind unchanged, saving the same bytes again. With VARNHOLT_FUZZ_SEMILLAS set, the first input writes the seeds to that folder.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDulmar.h"
#include "ai/tactics/Tactica.h"
#include "tests/fuzz/MundoFuzz.h"

namespace {

constexpr int kTiposEstrategia = ESTRATEGIA_SCRIPT + 2;
constexpr int kTiposTactica = kNumTiposTactica;

std::string Bytes(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A tactic as the fuzz helpers save objects, through Serializar.
struct TTacticaGuardable {
    std::unique_ptr<CTactica> tactica;
    int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
        return tactica->Serialize(archivo, contexto);
    }
};

// An object loaded from the block, saved, loaded into a second and saved again: the same bytes.
// Kinds without a class make nothing and are left alone.
template <class T, class FCrear>
void Probar(const uint8_t* datos, size_t tamano, FCrear crear) {
    const CContextoSerializacion contexto;
    fuzz::ConFicheros("ia.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        std::unique_ptr<T> cargado(crear());
        if (!cargado) {
            return;
        }
        if (fuzz::Pasar(entrada, false, cargado.get(), contexto) != 0) {
            return;
        }
        fuzz::Exigir(fuzz::Pasar(salida, true, cargado.get(), contexto) == 0,
                     "a block that loaded does not save");
        const std::string guardado = Bytes(salida);
        std::unique_ptr<T> otro(crear());
        fuzz::Exigir(fuzz::Pasar(salida, false, otro.get(), contexto) == 0,
                     "the save of a loaded block does not load");
        fuzz::Exigir(fuzz::Pasar(salida, true, otro.get(), contexto) == 0,
                     "a block loaded twice does not save");
        fuzz::Exigir(Bytes(salida) == guardado, "a loaded block changed through a save and a load");
    });
}

TTacticaGuardable* CrearTactica(int32_t tipo) {
    CTactica* tactica = CrearTacticaPorTipo(tipo);
    return tactica ? new TTacticaGuardable{std::unique_ptr<CTactica>(tactica)} : nullptr;
}

// A started strategy with two kinds of objective forbidden, a group not free and a help point,
// and an active tactic.
void GuardarSemillas(const char* carpeta) {
    const CContextoSerializacion contexto;
    CEstrategiaDulmar estrategia;
    (void)estrategia.Init(nullptr);
    estrategia.IniciarCerebro();
    estrategia.ProhibirTipoObjetivo(2);
    estrategia.ProhibirTipoObjetivo(5);
    estrategia.AnyadirGrupoNoLibre("Guardia");
    fuzz::GuardarSemilla(carpeta, "estrategia.sav", &estrategia, contexto,
                         std::string(1, char(ESTRATEGIA_DULMAR + 1)));
    std::unique_ptr<TTacticaGuardable> tactica(CrearTactica(TACTICA_HUIR));
    (void)tactica->tactica->Init(nullptr);
    fuzz::GuardarSemilla(carpeta, "tactica.sav", tactica.get(), contexto,
                         std::string(1, char(kTiposEstrategia + TACTICA_HUIR - 1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    if (tamano == 0) {
        return 0;
    }
    const int tipo = datos[0] % (kTiposEstrategia + kTiposTactica);
    if (tipo < kTiposEstrategia) {
        Probar<CEstrategia>(datos + 1, tamano - 1,
                            [tipo] { return CrearEstrategiaPorTipo(tipo - 1); });
    } else {
        const int tipoTactica = tipo - kTiposEstrategia + 1;
        Probar<TTacticaGuardable>(datos + 1, tamano - 1,
                                  [tipoTactica] { return CrearTactica(tipoTactica); });
    }
    return 0;
}
