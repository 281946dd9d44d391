/*
 * Parses a wave file held in memory and cuts coasts into emitter pieces. One CLectorAgua runs
 * through the bytes, and each group is a count followed by its records, so a failed read ends the
 * parse at once: the cursor would no longer stand at the start of a field. LeerFicheroOlas keeps
 * the raw texture block beside the decoded textures, which lets LeerTexturasOlas decode it again
 * on its own. DividirCosta works on a parsed coast and needs no file.
 */
#include "engine3d/water/FicheroOlas.h"

#include "base/Spline.h"
#include "engine3d/water/LectorAgua.h"

namespace {

constexpr size_t kTamPunto = 12;

bool LeerPuntos(CLectorAgua* lector, int32_t n, std::vector<TVector3>* puntos) {
    puntos->resize(static_cast<size_t>(n));
    for (TVector3& p : *puntos) {
        if (!lector->LeerPunto(&p)) return false;
    }
    return true;
}

// A record of n >= 2 points; the count is checked against the bytes before anything is made.
bool LeerCosta(CLectorAgua* lector, TCostaOlas* costa) {
    int32_t n = 0;
    if (!lector->LeerCuenta(&n, 2 * kTamPunto) || n < 2) return false;
    return LeerPuntos(lector, n, &costa->inicio) && LeerPuntos(lector, n, &costa->rotura) &&
           lector->LeerI32(&costa->textura);
}

bool LeerEspuma(CLectorAgua* lector, TLineaEspumaOlas* linea) {
    int32_t n = 0;
    if (!lector->LeerCuenta(&n, kTamPunto) || n < 2) return false;
    return LeerPuntos(lector, n, &linea->puntos) && lector->LeerI32(&linea->textura);
}

// Reads a count and then that many records through leer. The smallest size a record can have
// bounds the count before the resize, so a huge count in a short file fails instead of allocating.
// A count of zero succeeds.
template <class Registro, class Lectura>
bool LeerGrupo(CLectorAgua* lector, size_t tamMinimo, std::vector<Registro>* grupo,
               Lectura leer) {
    int32_t n = 0;
    if (!lector->LeerCuenta(&n, tamMinimo)) return false;
    grupo->resize(static_cast<size_t>(n));
    for (Registro& registro : *grupo) {
        if (!leer(lector, &registro)) return false;
    }
    return true;
}

bool LeerTextura(CLectorAgua* lector, TTexturaOlas* textura) {
    if (!lector->LeerI32(&textura->ancho) || !lector->LeerI32(&textura->alto)) return false;
    if (textura->ancho <= 0 || textura->alto <= 0 || textura->ancho > kLadoMaximoTexturaOlas ||
        textura->alto > kLadoMaximoTexturaOlas) {
        return false;
    }
    const size_t pixels = static_cast<size_t>(textura->ancho) * static_cast<size_t>(textura->alto);
    // Dividing the bytes left avoids multiplying the pixel count, and the test comes before the
    // resize. A 64 x 32 texture has 2048 pixels, so at least 8192 bytes must remain.
    if (pixels > lector->DarRestante() / 4) return false;
    textura->pixels.resize(pixels);
    for (uint32_t& pixel : textura->pixels) {
        if (!lector->LeerU32(&pixel)) return false;
    }
    return true;
}

}  // namespace

int LeerTexturasOlas(const uint8_t* datos, size_t tamano, std::vector<TTexturaOlas>* salida) {
    CLectorAgua lector(datos, tamano);
    if (!LeerGrupo(&lector, 12, salida, LeerTextura)) {
        salida->clear();
        return 1;
    }
    return 0;
}

int LeerFicheroOlas(const uint8_t* datos, size_t tamano, TFicheroOlas* salida) {
    *salida = TFicheroOlas{};
    CLectorAgua lector(datos, tamano);
    char magia[3] = {};
    TFicheroOlas leido;
    bool bien = lector.Leer(magia, 3) && magia[0] == 'O' && magia[1] == 'L' && magia[2] == 'A' &&
                lector.LeerU8(&leido.version) && leido.version <= 2;
    // The smallest coast has two points per line and takes 4 + 48 + 4 = 56 bytes; the smallest
    // foam line takes 4 + 24 + 4 = 32.
    bien = bien && LeerGrupo(&lector, 4 + 2 * 2 * kTamPunto + 4, &leido.olas, LeerCosta) &&
           LeerGrupo(&lector, 4 + 2 * kTamPunto + 4, &leido.espumas, LeerEspuma);
    if (bien && leido.version == 2) {
        bien = LeerGrupo(&lector, 4 + 2 * 2 * kTamPunto + 4, &leido.ondas, LeerCosta);
    }
    if (!bien) return 1;
    leido.bloqueTexturas.assign(lector.DarActual(), lector.DarActual() + lector.DarRestante());
    if (LeerTexturasOlas(leido.bloqueTexturas.data(), leido.bloqueTexturas.size(),
                         &leido.texturas) != 0) {
        return 1;
    }
    *salida = std::move(leido);
    return 0;
}

// Samples both lines at the same parameters, with the step set by the length of inicio measured
// straight from point to point. For a length of 40 the step is 0.025, and the pieces take samples
// 0 to 14, 16 to 30 and 32 to 39.
std::vector<TPiezaCosta> DividirCosta(const TCostaOlas& costa) {
    std::vector<TPiezaCosta> piezas;
    const auto n = static_cast<int>(costa.inicio.size());
    if (n < 2 || costa.rotura.size() != costa.inicio.size()) return piezas;
    float longitud = 0.0f;
    for (int i = 1; i < n; i++) {
        longitud += costa.inicio[static_cast<size_t>(i)].Restar(costa.inicio[static_cast<size_t>(i - 1)]).Modulo();
    }
    // A coast longer than any map (or of non-finite points) would sample without end.
    if (!(longitud > 0.0f) || !(longitud <= kLongitudMaximaCosta)) return piezas;
    CSpline inicio;
    CSpline rotura;
    if (inicio.Construir(n, costa.inicio.data(), nullptr, nullptr) != 0 ||
        rotura.Construir(n, costa.rotura.data(), nullptr, nullptr) != 0) {
        return piezas;
    }
    // The parameter counts whole samples, so that rounding never adds one at the coast's end.
    const float paso = 1.0f / longitud;
    int32_t k = 0;
    while (static_cast<float>(k) * paso < 1.0f) {
        TPiezaCosta pieza;
        while (static_cast<float>(k) * paso < 1.0f) {
            const float t = static_cast<float>(k) * paso;
            TVector3 a, b;
            inicio.Evaluar(t, &a);
            rotura.Evaluar(t, &b);
            pieza.inicio.push_back(a);
            pieza.rotura.push_back(b);
            k++;
            if (static_cast<int32_t>(pieza.inicio.size()) >= kMuestrasPiezaCosta) break;
        }
        // A lone sample is dropped: at length 17 the second piece would hold just sample 16.
        if (pieza.inicio.size() >= 2) piezas.push_back(std::move(pieza));
        // Steps over one sample, so full pieces start 16 samples apart and share none.
        k++;
    }
    return piezas;
}
