/*
 * Turns an effect's interpolated particles into vertices and draws them in one call. The common
 * Dibujar sets camera axes, texture and depth, locks room for a full effect, lets the subclass's
 * Escribir fill it particle by particle, and submits what was written. Escribir returns its vertex
 * count, which places the next particle, so it must never exceed its share of VerticesReservados.
 * The texture is applied once, for the cell in registro; particles showing other cells change only
 * their coordinates. Spin, size variation and cell choice come from the serial number, so they
 * stay steady from frame to frame.
 */
#include "engine3d/effects/DibujadorParticulas.h"

#include <algorithm>
#include <cmath>

#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/ListaEfectos.h"
#include "render/device/BufferVertices.h"
#include "render/draw/Vista.h"

namespace {

constexpr float kCuartoVuelta = 1.570795f;
constexpr uint32_t kVerticesQuad = 4;
constexpr uint32_t kIndicesQuad = 6;

// Only the upper end is limited: a negative value would wrap to a high alpha, so callers must pass
// 0 or more.
uint8_t Alfa(float valor) { return uint8_t(std::lround(std::min(valor, 255.0f))); }

uint32_t ConAlfa(uint32_t color, uint8_t alfa) {
    return uint32_t(alfa) << 24 | (color & 0xFFFFFF);
}

// + for odd serial numbers, - for even ones.
float Signo(uint32_t serie) { return (serie & 1) != 0 ? 1.0f : -1.0f; }

// The serial's number counts as hundredths of variacion: 50 with a variacion of 0.4 gives 0.2.
float Variacion(uint32_t serie, float variacion) {
    return float(VariacionSerie(serie)) * variacion * 0.01f;
}

TVector3 Posicion(const TParticula& p) { return CrearVector3(p.x, p.y, p.z); }

TVector3 Fila(const TMatriz4& m, int fila) {
    return CrearVector3(m.m[fila * 4], m.m[fila * 4 + 1], m.m[fila * 4 + 2]);
}

void Vertice(const TVector3& p, uint32_t color, float u, float v, TVerticeTextura* out) {
    out->x = p.x;
    out->y = p.y;
    out->z = p.z;
    out->color = color;
    out->u = u;
    out->v = v;
}

// Works on a fresh record, so the cell in the drawer's own registro is not disturbed.
TRegistroDibujo CoordenadasDe(int32_t celda) {
    TRegistroDibujo registro;
    registro.celda = celda;
    CTexturasEfectos::CalcularCoordenadas(&registro);
    return registro;
}

}  // namespace

// --- common part ---

void CDibujadorParticulas::IniciarRegistro(int32_t celda) {
    registro = TRegistroDibujo{};
    registro.celda = celda;
    registro.estado.flags = kEstadoPantalla;
}

// Sized by capacity, not by the living count, so the write loop cannot run past the lock: 50
// particles reserve 200 vertices.
uint32_t CDibujadorParticulas::VerticesReservados(const CEfecto* efecto) const {
    return kVerticesQuad * uint32_t(efecto->DarCapacidad());
}

void CDibujadorParticulas::Dibujar(CEfecto* efecto, CRenderContext* contexto) {
    CRenderDevice* dispositivo = contexto ? contexto->DarRenderDevice() : nullptr;
    if (!dispositivo || !dispositivo->DarDispositivo() || !contexto->DarVista()) {
        return;
    }
    // The first two rows of the inverse view are the camera's right and up axes in the world,
    // which keep the quads facing the viewer.
    camara = contexto->DarVista()->DarVistaInversa();
    ejes = {Fila(camara, 0), Fila(camara, 1)};
    dispositivo->QuitarMatrizMundo();
    const CListaEfectos* lista = efecto->DarLista();
    if (lista) {
        lista->DarTexturas().AplicarCelda(dispositivo, &registro);
    } else {
        // Without a list no texture is applied, only the state and the coordinates.
        dispositivo->PonerEstado(registro.estado);
        CTexturasEfectos::CalcularCoordenadas(&registro);
    }
    const bool estaba = (dispositivo->DarBitsEstado() & kBitZBuffer) != 0;
    const bool deseada = ProfundidadDeseada(estaba);
    if (deseada != estaba) {
        (void)dispositivo->PonerZBuffer(deseada);
    }
    EmpezarDibujo(dispositivo);
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    // A failed lock skips the writing but still reaches TerminarDibujo and the depth reset below,
    // so the device modes are put back.
    if (dispositivo->BloquearVertices(kFormatoXyzColorTex, VerticesReservados(efecto), &datos,
                                      &bloqueado) == 0) {
        const uint32_t escritos = EscribirParticulas(efecto, static_cast<TVerticeTextura*>(datos));
        plat::GfxVertexBuffer* buffer = nullptr;
        // The unlock comes first in the test because it has to happen even when nothing was
        // written.
        if (dispositivo->DesbloquearVertices(bloqueado, &buffer) == 0 && escritos > 0) {
            Dibujar(dispositivo, buffer, escritos);
        }
    }
    TerminarDibujo(dispositivo);
    if (estaba && !deseada) {
        (void)dispositivo->PonerZBuffer(true);
    }
}

uint32_t CDibujadorParticulas::EscribirParticulas(CEfecto* efecto, TVerticeTextura* v) {
    const CBufferParticulas& particulas = efecto->DarInterpolado();
    uint32_t escritos = 0;
    for (int32_t i = 0; i < particulas.DarNumero(); i++) {
        // Dead particles leave no gap: the next living one is written where the last one ended.
        if (particulas[i].vida != 0) {
            escritos += Escribir(efecto, particulas[i], v + escritos);
        }
    }
    // Nothing living, nothing drawn: the final quad goes only with particles.
    return escritos == 0 ? 0 : escritos + EscribirFinal(efecto, v + escritos);
}

void CDibujadorParticulas::Dibujar(CRenderDevice* dispositivo, plat::GfxVertexBuffer* buffer,
                                   uint32_t vertices) {
    plat::GfxDevice* gfx = dispositivo->DarDispositivo();
    if (Triangulos()) {
        (void)gfx->DrawPrimitiveVB(plat::Primitive::TriangleList, *buffer, 0, vertices, 0);
        return;
    }
    // Four vertices become six indices: 12 vertices make 3 quads and 18 indices. A count that is
    // not a multiple of 4 would lose its tail.
    const uint32_t quads = vertices / kVerticesQuad;
    (void)gfx->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *buffer, 0, vertices,
                                      dispositivo->DarIndicesQuads(), quads * kIndicesQuad, 0);
}

void CDibujadorParticulas::Billboard(const TVector3& centro, float s, float giro, int32_t celda,
                                     uint32_t color, const uint8_t (&alfas)[4],
                                     TVerticeTextura* v) const {
    const TRegistroDibujo uv = CoordenadasDe(celda);
    for (int k = 0; k < 4; k++) {
        // Corners lie at 45, 135, 225 and 315 degrees plus the spin, starting at the upper left. s
        // is half the diagonal, so the side is about 1.41 s.
        const float gamma = (float(k) + 0.5f) * kCuartoVuelta + giro;
        const TVector3 p = centro.Restar(ejes.derecha.Escalar(s * std::cos(gamma)))
                               .Sumar(ejes.arriba.Escalar(s * std::sin(gamma)));
        Vertice(p, ConAlfa(color, alfas[k]), uv.u[k], uv.v[k], &v[k]);
    }
}

// --- fire ---

int32_t CDibujadorFuego::Init(const TFotogramas& nuevos) {
    fotogramas = nuevos;
    // At least one frame and no more than the array holds, which lets Escribir index celdas
    // without a check.
    fotogramas.numero = std::clamp(fotogramas.numero, 1, kMaxFotogramas);
    IniciarRegistro(fotogramas.celdas[0]);
    return 0;
}

void CDibujadorFuego::PonerParametros(const TParamsFuego& nuevos, uint32_t pasosSegundo) {
    // Copies before scaling, so repeated calls do not compound the factor. A new step rate needs
    // another call with the unscaled values.
    parametros = nuevos;
    parametros.giro *= EscalaRitmo(pasosSegundo);
    parametros.reserva *= EscalaRitmo(pasosSegundo);
}

uint32_t CDibujadorFuego::ColorDe(const CEfecto* efecto, const TParticula& p) const {
    const CListaEfectos* lista = efecto->DarLista();
    // The particle's own colour counts only with terrain lighting and a terrain to light from;
    // otherwise one colour serves all.
    return efecto->DarLuzTerreno() && lista && lista->DarTerreno() ? p.color : parametros.color;
}

uint32_t CDibujadorFuego::Escribir(CEfecto* efecto, const TParticula& p, TVerticeTextura* v) {
    const float razon = RazonVida(p);
    const float edad = 1.0f - razon;
    const int32_t n = fotogramas.numero;
    // With 8 frames, edad 0.5 picks frame 4; edad 1 would give 8 and is held at 7.
    const int32_t celda = fotogramas.celdas[std::min(n - 1, int32_t(float(n) * edad))];
    const float i = p.intensidad;
    const float edad4 = edad * edad * edad * edad;
    // The growth term is largest at razon 1 and gone at razon 0, so flames shrink with age. The
    // last factor takes off at most another fifth while edad stays within 0 to 1.
    const float s = (Variacion(p.serie, parametros.variacion) + parametros.tamanoBase * i +
                     razon * i * parametros.crecimiento) *
                    std::max(1.0f - 0.2f * edad4, 0.4f);
    const float giro = Signo(p.serie) * FactorGiro() * parametros.giro * i * razon +
                       3.0f * float(p.serie);
    // 0 at both ends of life and 0.2 at razon 0.5, so a flame fades in and out.
    const float brillo = razon * std::min(0.8f * (1.0f - razon), 1.0f);
    uint8_t alfas[4];
    for (int k = 0; k < 4; k++) {
        // Uses the same corner angle as Billboard, so the bright side stays put on screen while
        // the quad spins: left for odd serials, right for even ones. Without spin, at opacity 255
        // and brillo 0.2, an odd flame gets 44 on the left and 7 on the right.
        const float c = std::cos((float(k) + 0.5f) * kCuartoVuelta + giro);
        const float lado = (p.serie & 1) != 0 ? 1.0f + c : 1.0f - c;
        alfas[k] = Alfa(lado * parametros.opacidad * 0.5f * brillo);
    }
    Billboard(Posicion(p), s, giro, celda, ColorDe(efecto, p), alfas, v);
    return kVerticesQuad;
}

// --- smoke ---

int32_t CDibujadorHumo::Init(const int32_t (&celdas)[16]) {
    celdaPar = celdas[0];
    celdaImpar = celdas[1];
    std::copy(celdas + 2, celdas + 16, resto);
    IniciarRegistro(celdaPar);
    return 0;
}

uint32_t CDibujadorHumo::VerticesReservados(const CEfecto* efecto) const {
    // One quad more than the particles need, for the base that EscribirFinal may add.
    return kVerticesQuad * uint32_t(efecto->DarCapacidad() + 1);
}

uint32_t CDibujadorHumo::Tenido(const CEfecto* efecto, const TParticula& p) const {
    const CListaEfectos* lista = efecto->DarLista();
    if (!efecto->DarLuzTerreno() || !lista || !lista->DarTerreno()) {
        return parametros.color;
    }
    // g works as a fraction of 256 on each channel: 128 turns 200 into 100. It must not exceed
    // 256, or a channel would spill into the next one.
    const uint32_t g = lista->DarBrilloTerreno(p.x, p.z);
    uint32_t color = 0;
    for (int desplazamiento = 0; desplazamiento < 24; desplazamiento += 8) {
        const uint32_t canal = (parametros.color >> desplazamiento) & 0xFF;
        color |= ((g * canal) / 256) << desplazamiento;
    }
    return color;
}

uint32_t CDibujadorHumo::Escribir(CEfecto* efecto, const TParticula& p, TVerticeTextura* v) {
    const float razon = RazonVida(p);
    const float i = p.intensidad;
    // The opposite of the fire: the growth share rises from 0.6 at razon 1 to 1 at razon 0.
    const float s = Variacion(p.serie, parametros.variacion) + parametros.tamanoBase * i +
                    (1.0f - 0.4f * razon) * parametros.crecimiento * i;
    const float giro = Signo(p.serie) * parametros.giro * razon + 0.3f * float(p.serie);
    // Peaks at a quarter of the opacity at razon 0.5, so full alpha takes an opacity of 1020.
    const uint8_t alfa = Alfa(razon * (1.0f - razon) * parametros.opacidad);
    // Kept for EscribirFinal, which runs after the particles and gives the base the tint of the
    // last one written.
    ultimoColor = Tenido(efecto, p);
    Billboard(Posicion(p), s, giro, (p.serie & 1) != 0 ? celdaImpar : celdaPar, ultimoColor,
              {alfa, alfa, alfa, alfa}, v);
    return kVerticesQuad;
}

uint32_t CDibujadorHumo::EscribirFinal(CEfecto* efecto, TVerticeTextura* v) {
    if (parametros.conBase == 0 || efecto->IsParando()) {
        return 0;
    }
    const TVector3 p = efecto->DarPosicion();
    // The angle comes from the effect's position, so bases in different places are usually turned
    // differently, while one that stands still does not spin. A stopping effect loses its base at
    // once.
    Billboard(efecto->DarPosicionInterpolada(), 0.1f, p.x + p.z, parametros.celdaBase,
              ultimoColor, {255, 255, 255, 255}, v);
    return kVerticesQuad;
}

// --- puffs ---

int32_t CDibujadorBocanada::Init(const int32_t (&celdas)[2]) {
    celdaPar = celdas[0];
    celdaImpar = celdas[1];
    IniciarRegistro(celdaPar);
    for (int r = 0; r < 4; r++) {
        for (int j = 0; j < 4; j++) {
            // Four quarter turns of four corners, stored as cosine and sine, so drawing a puff
            // needs no trigonometry. Row r starts at index 4 r, which Escribir picks with serie %
            // 4.
            const float a = (float(r + j) + 0.5f) * 1.570796f;
            orientaciones[4 * r + j][0] = std::cos(a);
            orientaciones[4 * r + j][1] = std::sin(a);
        }
    }
    return 0;
}

void CDibujadorBocanada::PonerParametros(const TParamsBocanada& nuevos, uint32_t pasosSegundo) {
    parametros = nuevos;
    parametros.reserva1 *= EscalaRitmo(pasosSegundo);
    parametros.reserva2 *= EscalaRitmo(pasosSegundo);
}

uint32_t CDibujadorBocanada::Escribir(CEfecto*, const TParticula& p, TVerticeTextura* v) {
    const float razon = RazonVida(p);
    // Serials run up to 175 ms ahead of each other, so puffs born together do not grow in step.
    // With 600 of 1000 ms left, serial 3 gives (600 - 75) / 1000 = 0.525; the floor stops late
    // ones from going negative.
    const float q = std::max((float(p.vida) - 25.0f * float(p.serie % 8)) / float(p.vidaInicial),
                             0.0f);
    const float s = Variacion(p.serie, parametros.variacion) + parametros.tamanoBase +
                    (1.0f - q * q) * parametros.crecimiento;
    // Fades in until q falls to 0.75, then follows razon. The opacity is a fraction here, unlike
    // the fire's and the smoke's, because the factor 255 is applied in this line.
    const auto alfa = uint8_t(std::min(
        razon * parametros.opacidad * std::min(4.0f * (1.0f - q), 1.0f) * 255.0f, 255.0f));
    const TRegistroDibujo uv = CoordenadasDe((p.serie & 1) != 0 ? celdaImpar : celdaPar);
    const uint32_t fila = 4 * (p.serie % 4);
    for (uint32_t k = 0; k < 4; k++) {
        const float* cs = orientaciones[fila + k];
        const TVector3 esquina = Posicion(p)
                                     .Restar(ejes.derecha.Escalar(s * cs[0]))
                                     .Sumar(ejes.arriba.Escalar(s * cs[1]));
        Vertice(esquina, ConAlfa(0xFFFFFF, alfa), uv.u[k], uv.v[k], &v[k]);
    }
    return kVerticesQuad;
}

// --- rings ---

int32_t CDibujadorOnda::Init(const int32_t (&nuevas)[4]) {
    std::copy(nuevas, nuevas + 4, celdas);
    IniciarRegistro(celdas[0]);
    return 0;
}

void CDibujadorOnda::PonerParametros(const TParamsOnda& nuevos, uint32_t pasosSegundo) {
    parametros = nuevos;
    parametros.giro *= EscalaRitmo(pasosSegundo);
}

uint32_t CDibujadorOnda::Escribir(CEfecto*, const TParticula& p, TVerticeTextura* v) {
    const float razon = RazonVida(p);
    const float edad = 1.0f - razon;
    // Only the first two cells ever show.
    const int32_t celda =
        celdas[int32_t(2.0f * std::min(edad + 0.015f * float(p.serie % 20), 0.99f))];
    const float s = (Variacion(p.serie, 0.5f) + parametros.tamanoBase +
                     edad * parametros.crecimiento) *
                    p.intensidad;
    const float giro = Signo(p.serie) * parametros.giro * razon + 3.0f * float(p.serie);
    const uint32_t color = ConAlfa(0xFFFFFF, Alfa(razon * parametros.opacidad));
    const TRegistroDibujo uv = CoordenadasDe(celda);
    for (int k = 0; k < 4; k++) {
        const float gamma = (float(k) + 0.5f) * kCuartoVuelta + giro;
        // Laid out in x and z at one height instead of along the camera axes, so the ring lies
        // flat whatever the view.
        Vertice(CrearVector3(p.x - s * std::cos(gamma), p.y, p.z + s * std::sin(gamma)), color,
                uv.u[k], uv.v[k], &v[k]);
    }
    return kVerticesQuad;
}

// --- chips ---

int32_t CDibujadorPiezas::Init() {
    IniciarRegistro(19);
    return 0;
}

void CDibujadorPiezas::PonerParametros(const TParamsPiezas& nuevos, uint32_t pasosSegundo) {
    parametros = nuevos;
    parametros.giro *= EscalaRitmo(pasosSegundo);
    parametros.reserva[0] *= EscalaRitmo(pasosSegundo);
}

void CDibujadorPiezas::EmpezarDibujo(CRenderDevice* dispositivo) {
    // Chips tumble and show their back half the time; with culling on they would blink out.
    dispositivo->PonerModoCull(kCullNinguno);
}

void CDibujadorPiezas::TerminarDibujo(CRenderDevice* dispositivo) {
    dispositivo->PonerModoCull(kCullAntihorario);
}

uint32_t CDibujadorPiezas::VerticesReservados(const CEfecto* efecto) const {
    // Three vertices for each chip, as Escribir writes triangles instead of quads.
    return 3 * uint32_t(efecto->DarCapacidad());
}

uint32_t CDibujadorPiezas::Escribir(CEfecto*, const TParticula& p, TVerticeTextura* v) {
    const float q = std::max((float(p.vida) - 25.0f * float(p.serie % 8)) / float(p.vidaInicial),
                             0.0f);
    const float crece = (1.0f - q * q) * parametros.crecimiento;
    const float w = Variacion(p.serie, parametros.variacion) + parametros.tamanoBase + crece;
    // Seven times the serial draws a separate variation for the height, so chips differ in
    // proportion as well as size. The height is scaled to a quarter.
    const float h =
        (Variacion(7 * p.serie, parametros.variacion) + parametros.tamanoBase + crece) * 0.25f;
    const float a0 = 0.3f * float(p.serie);
    // Sine and cosine are never both 0, so the axis always has a length to normalise. Serial 0
    // turns about (0, 0.71, 0.71).
    const TVector3 eje =
        CrearVector3(std::sin(a0), std::cos(a0), std::sin(a0) + std::cos(a0)).Normalizado(0.000001f);
    TMatriz4 giro;
    giro.PonerRotacionEje((a0 + q * parametros.giro) * 4.0f, eje.x, eje.y, eje.z);
    TMatriz4 m;
    // Combining the spin with the camera matrix gives tumbling axes, which stand in for the plain
    // right and up of a billboard.
    giro.Multiplicar(camara, &m);
    const TVector3 fila0 = Fila(m, 0), fila1 = Fila(m, 1);
    const TRegistroDibujo uv = CoordenadasDe(registro.celda);
    // The first three corners of the quad make a right-angled triangle. It is opaque white
    // throughout, so a chip never fades.
    for (int k = 0; k < 3; k++) {
        const float gamma = (float(k) + 0.5f) * 1.570796f;
        const TVector3 esquina = Posicion(p)
                                     .Restar(fila0.Escalar(w * std::cos(gamma)))
                                     .Sumar(fila1.Escalar(h * std::sin(gamma)));
        Vertice(esquina, 0xFFFFFFFF, uv.u[k], uv.v[k], &v[k]);
    }
    return 3;
}
