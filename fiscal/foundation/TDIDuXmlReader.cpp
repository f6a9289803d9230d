// Base dos leitores tipados de XML sobre o modelo de documento.
#include "fiscal/foundation/TDIDuXmlReader.h"

#include <QIODevice>

TDIDuXmlReader::TDIDuXmlReader() : FDocument(std::make_unique<TDIDuXmlDocument>()) {}

TDIDuXmlReader::~TDIDuXmlReader() = default;

bool TDIDuXmlReader::CarregarArquivo(const QString& CaminhoArquivo)
{
    FArquivo = CarregarArquivoTexto(CaminhoArquivo);
    return true;
}

bool TDIDuXmlReader::CarregarArquivo(QIODevice& Stream)
{
    FArquivo = Stream.readAll();
    return true;
}
