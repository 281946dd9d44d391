/*
 * Walks a text of either width through one reading position and folds the codes it meets into a
 * style. LeerCaracter takes characters in a loop, hands each code to LeerColor or LeerEscala, and
 * returns the first character that is not a code. Both readers write through a pointer to member,
 * so one body serves two fields. Movement goes through Avanzar, which stays put on the terminator,
 * so reading on at the end is harmless and gives 0 again.
 */
#include "render/text/LectorTexto.h"

namespace {

constexpr int kMaxDigitosColor = 4;
constexpr uint32_t kValorDigitoColor = 17;  // 0xF becomes 0xFF
constexpr uint32_t kAlfaOpaco = 0xFF000000;
// A longer number only grows the scale past any use; the cap keeps the sum from overflowing.
constexpr int32_t kMaxNumeroEscala = 10000000;
constexpr float kDivisorEscala = 100.0f;

// The value of a hexadecimal digit, or -1.
int ValorHexadecimal(uint32_t c) {
    if (c >= '0' && c <= '9') {
        return int(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return int(c - 'a') + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return int(c - 'A') + 10;
    }
    return -1;
}

bool EsDigito(uint32_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

uint32_t CLectorTexto::Mirar() const {
    if (estrecho != nullptr) {
        // Where char is signed, bytes from 0x80 up would otherwise widen to huge 32-bit values
        // instead of 128 to 255.
        return static_cast<uint8_t>(*estrecho);
    }
    return ancho != nullptr ? *ancho : 0;
}

void CLectorTexto::Avanzar() {
    if (Mirar() == 0) {
        return;
    }
    if (estrecho != nullptr) {
        estrecho++;
    } else {
        ancho++;
    }
}

uint32_t CLectorTexto::Tomar() {
    const uint32_t c = Mirar();
    Avanzar();
    return c;
}

void CLectorTexto::SaltarGuion() {
    if (Mirar() == '-') {
        Avanzar();
    }
}

void CLectorTexto::LeerColor(TEstiloTexto& estilo, uint32_t TEstiloTexto::* campo) {
    uint32_t color = 0;
    int digitos = 0;
    // A fifth digit ends the loop without being taken, so it is read later as text.
    for (int valor = ValorHexadecimal(Mirar()); valor >= 0 && digitos < kMaxDigitosColor;
         valor = ValorHexadecimal(Mirar())) {
        // The digits F80 give 0xFF, then 0xFF88, then 0xFF8800, which the opaque alpha below turns
        // into 0xFFFF8800.
        color = color << 8 | uint32_t(valor) * kValorDigitoColor;
        digitos++;
        Avanzar();
    }
    SaltarGuion();
    if (digitos == 0) {
        if (estilo.base != nullptr) {
            estilo.*campo = estilo.base->*campo;
        }
        return;
    }
    estilo.*campo = digitos < kMaxDigitosColor ? color | kAlfaOpaco : color;
}

void CLectorTexto::LeerEscala(TEstiloTexto& estilo) {
    // The letter is taken whatever it is; at the end of the text Tomar gives 0 and does not move.
    const uint32_t letra = Tomar();
    float TEstiloTexto::* campo =
        letra == 'X' || letra == 'x' ? &TEstiloTexto::escalaX : &TEstiloTexto::escalaY;
    int32_t numero = 0;
    bool hayDigitos = false;
    for (; EsDigito(Mirar()); Avanzar()) {
        const int32_t digito = int32_t(Mirar() - '0');
        // Below 1000000 the next step reaches at most 9999999; from there on the value goes to the
        // cap and stays there. The digits 150 end as scale 1.5.
        numero = numero < kMaxNumeroEscala / 10 ? numero * 10 + digito : kMaxNumeroEscala;
        hayDigitos = true;
    }
    SaltarGuion();
    if (hayDigitos) {
        estilo.*campo = static_cast<float>(numero) / kDivisorEscala;
    } else if (estilo.base != nullptr) {
        estilo.*campo = estilo.base->*campo;
    }
}

uint32_t CLectorTexto::LeerCaracter(TEstiloTexto& estilo) {
    for (;;) {
        // Wide characters of 256 or more can never equal a code.
        const uint32_t c = Tomar();
        switch (c) {
            case kCodigoColor:
                LeerColor(estilo, &TEstiloTexto::color);
                break;
            case kCodigoSombra:
                LeerColor(estilo, &TEstiloTexto::colorSombra);
                break;
            case kCodigoEscala:
                LeerEscala(estilo);
                break;
            default:
                return c;
        }
    }
}
