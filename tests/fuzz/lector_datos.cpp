// Feeds arbitrary bytes to the keyword text data reader through a file: every reading path
// (keywords, typed values, sub-blocks, paths, rewinding, the unknown-keyword question) must end
// without a crash or a sanitizer report.
#include <cstdint>
#include <cstdio>
#include <string>

#include "FicheroTemporal.h"
#include "base/LectorDatos.h"
#include "base/Escritorio.h"

namespace {

// Answers the unknown-keyword question as the input's first byte says.
class CEscritorioFuzz : public CEscritorio {
public:
    explicit CEscritorioFuzz(bool responderSi) : responderSi(responderSi) {}
    TRespuestaCaja MostrarCaja(const TCajaMensaje&) override {
        return responderSi ? TRespuestaCaja::Si : TRespuestaCaja::No;
    }

private:
    bool responderSi;
};

enum : int32_t { ENTERO = 1, HEX, FLOAT, BOOL, V3, V2, ANCHO, TEXTO, BLOQUE };

const TPalabraClave kClaves[] = {{ENTERO, "*ENTERO"}, {HEX, "*HEX"},     {FLOAT, "*FLOAT"},
                                 {BOOL, "*BOOL"},     {V3, "*V3"},       {V2, "*V2"},
                                 {ANCHO, "*ANCHO"},   {TEXTO, "*TEXTO"}, {BLOQUE, "*BLOQUE"}};

// Sub-blocks opened inside sub-blocks, as the definition readers do.
constexpr int kProfundidadMaxima = 8;

void LeerBloque(CLectorDatos& lector, int profundidad) {
    lector.RegistrarPalabrasClave(kClaves, int(std::size(kClaves)));
    int32_t id;
    while (lector.SiguientePalabraClave(&id)) {
        int entero;
        float reales[3];
        bool si;
        char texto[64];
        char16_t ancho[8];
        switch (id) {
        case ENTERO: lector.LeerEntero(&entero, 0); break;
        case HEX: lector.LeerHex(&entero, 0); break;
        case FLOAT: lector.LeerFloat(&reales[0], 0.0f); break;
        case BOOL: lector.LeerEnteroBool(&si, false); break;
        case V3: lector.LeerVector3(reales); break;
        case V2: lector.LeerVector2(reales); break;
        case ANCHO: lector.LeerTextoAncho(ancho, int(std::size(ancho))); break;
        case TEXTO: lector.LeerToken(texto, sizeof texto, false); break;
        case BLOQUE:
            if (profundidad < kProfundidadMaxima) {
                CLectorDatos bloque;
                if (bloque.AbrirBloque(&lector) == 0) {
                    LeerBloque(bloque, profundidad + 1);
                }
                bloque.Cerrar(true);
            }
            break;
        default: break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("lector.dat", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    // The first byte decides the answers to the unknown-keyword question.
    const bool responderSi = tamano > 0 && (datos[0] & 1);
    CEscritorioFuzz escritorio(responderSi);
    InstalarEscritorio(&escritorio);
    CLectorDatos lector;
    if (lector.Abrir(ruta.c_str(), true) == 0) {
        LeerBloque(lector, 0);
        lector.Rebobinar();
        float reales[3];
        lector.LeerVector3EnRuta("*BLOQUE *BLOQUE *V3", reales, 1);
        lector.Rebobinar();
        int entero;
        lector.LeerHexEnRuta("*bloque *hex", &entero);
        lector.Cerrar(true);
    }
    InstalarEscritorio(nullptr);
    std::remove(ruta.c_str());
    return 0;
}
