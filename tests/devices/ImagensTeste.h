// Imagens dos testes da impressora: BMP monocromático montado à mão e os pontos de uma imagem.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QtEndian>

/// Um BMP de 1 bit (paleta: 0 preto, 1 branco) com as fileiras dadas ("1" preto), de cima para
/// baixo; o arquivo guarda as fileiras de baixo para cima, cada uma completada até 4 bytes.
inline QByteArray CriarBmpMonocromatico(const QStringList& Fileiras)
{
    const int Largura = int(Fileiras.value(0).size());
    const int Altura = int(Fileiras.size());
    const int Passo = ((Largura + 31) / 32) * 4;
    const int Inicio = 14 + 40 + 8;
    QByteArray Bmp(Inicio + Passo * Altura, '\0');
    auto* D = reinterpret_cast<uchar*>(Bmp.data());
    D[0] = 'B';
    D[1] = 'M';
    qToLittleEndian<quint32>(quint32(Bmp.size()), D + 2);
    qToLittleEndian<quint32>(quint32(Inicio), D + 10);
    qToLittleEndian<quint32>(40, D + 14);
    qToLittleEndian<qint32>(Largura, D + 18);
    qToLittleEndian<qint32>(Altura, D + 22);
    qToLittleEndian<quint16>(1, D + 26);
    qToLittleEndian<quint16>(1, D + 28);
    qToLittleEndian<quint32>(quint32(Passo * Altura), D + 34);
    qToLittleEndian<quint32>(2, D + 46);
    // Paleta: índice 0 preto, índice 1 branco.
    D[54 + 4] = D[54 + 5] = D[54 + 6] = 0xFF;
    for (int Y = 0; Y < Altura; ++Y) {
        uchar* Linha = D + Inicio + (Altura - 1 - Y) * Passo;
        for (int X = 0; X < Passo * 8; ++X) {
            const bool Preto = X < Largura && Fileiras[Y][X] == u'1';
            if (!Preto)
                Linha[X / 8] |= uchar(0x80 >> (X % 8));
        }
    }
    return Bmp;
}

/// Os pontos de uma imagem lida pelo Qt: "1" onde o ponto é escuro.
inline QStringList PontosDaImagem(const QImage& Imagem)
{
    QStringList Fileiras;
    for (int Y = 0; Y < Imagem.height(); ++Y) {
        QString Linha;
        for (int X = 0; X < Imagem.width(); ++X)
            Linha += qGray(Imagem.pixel(X, Y)) < 128 ? u'1' : u'0';
        Fileiras << Linha;
    }
    return Fileiras;
}

/// Um desenho de teste de Largura x Altura: moldura, diagonal e um xadrez no canto.
inline QStringList DesenhoTeste(int Largura, int Altura)
{
    QStringList Fileiras;
    for (int Y = 0; Y < Altura; ++Y) {
        QString Linha;
        for (int X = 0; X < Largura; ++X) {
            const bool Moldura = X == 0 || Y == 0 || X == Largura - 1 || Y == Altura - 1;
            const bool Diagonal = X * Altura / Largura == Y;
            const bool Xadrez = X < 8 && Y < 8 && (X + Y) % 2 == 0;
            Linha += (Moldura || Diagonal || Xadrez) ? u'1' : u'0';
        }
        Fileiras << Linha;
    }
    return Fileiras;
}
