// A lista das NFC-e e vendas do PDV da retaguarda: abas, filtros, comprovante de texto e as
// pastas do motor.
#include "pos/ListaNFCe.h"

#include "core/AppConstantes.h"
#include "core/ObjetosGlobais.h"
#include "fiscal/nfe/configuracao/TArquivosConfNFe.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "pos/ConfiguracaoFiscal.h"
#include "pos/impressao/CupomNaoFiscal.h"

#include <stdexcept>

// The order matches Idx in PrepararListaNFCe: 0 note number, 1 issue date, 2 exit date, 3 client
// name, 4 key, 5 protocol, 6 total.
QStringList TitulosPosicaoNFCe()
{
    return {QStringLiteral("Número"),  QStringLiteral("Dt.Emissão"), QStringLiteral("Dt.Saída"),
            QStringLiteral("Cliente"), QStringLiteral("Chave"),      QStringLiteral("Protocolo"),
            QStringLiteral("Total")};
}

void PrepararListaNFCe(TConsulta& Consulta, const TFiltroNFCe& Filtro)
{
    const QString Base = QStringLiteral(
        " SELECT NFE.*, PES.NOME, PES.EMAIL FROM VIEW_VENDAS NFE   LEFT JOIN CAD_CLIENTES PES ON "
        "PES.CODIGO = NFE.CODIGO_CLIENTE  WHERE  NFE.NFE_SITUACAO_CODIGO IN "
        "('A','100','150','D','I','G','0','3','301')  AND NFE.TIPO_NF IN ('NFCE','PDV')  "
        "/*where*/");
    QString Condicoes;
    // The CLIENTE condition and its parameter are added only when a client is chosen, so the bound
    // parameters always match the SQL.
    if (Filtro.Cliente != 0)
        Condicoes += QStringLiteral(" AND NFE.CODIGO_CLIENTE=:CLIENTE");
    Condicoes += QStringLiteral(" AND NFE.EMPRESA=:EMPRESA AND NFE.EMISSAO>=:INICIO AND "
                                "NFE.EMISSAO<=:FIM");

    // Busca e ordenação da posição escolhida; o texto digitado só entra como parâmetro.
    const QString Texto = Filtro.Texto.trimmed();
    QVariant Busca;
    QString Ordem;
    // Builds a prefix search: "123" becomes LIKE '123%' on the given column, bound as BUSCA. With
    // an empty text only the ordering applies.
    auto Comecando = [&](const char* Coluna) {
        if (!Texto.isEmpty()) {
            Condicoes += QStringLiteral(" AND %1 LIKE :BUSCA").arg(QLatin1String(Coluna));
            Busca = Texto + QLatin1Char('%');
        }
    };
    switch (Filtro.Idx) {
    case 1:
        Condicoes += QStringLiteral(" AND NFE.EMISSAO>=:INICIO AND NFE.EMISSAO<=:FIM");
        Ordem = QStringLiteral(" ORDER BY NFE.EMISSAO ");
        break;
    case 2:
        Condicoes +=
            QStringLiteral(" AND NFE.DATA_ENTRADA_SAIDA>=:INICIO AND NFE.DATA_ENTRADA_SAIDA<=:FIM");
        Ordem = QStringLiteral(" ORDER BY NFE.DATA_ENTRADA_SAIDA ");
        break;
    case 3:
        Comecando("PES.NOME");
        Ordem = QStringLiteral(" ORDER BY PES.NOME ");
        break;
    case 4:
        Comecando("NFE.NFE_CHAVE_ACESSO");
        Ordem = QStringLiteral(" ORDER BY NFE.NFE_CHAVE_ACESSO ");
        break;
    case 5:
        Comecando("NFE.NFE_PROTOCOLO_USO");
        Ordem = QStringLiteral(" ORDER BY NFE.NFE_PROTOCOLO_USO");
        break;
    // The comma is swapped for a dot, so "10,50" searches totals of at least 10.5. Text that is
    // not a number adds "1 = 0" and the list comes back empty.
    case 6: {
        if (!Texto.isEmpty()) {
            bool Numero = false;
            const double Valor =
                QString(Texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&Numero);
            if (Numero) {
                Condicoes += QStringLiteral(" AND NFE.TOTAL_NF >= :BUSCA");
                Busca = Valor;
            } else {
                Condicoes += QStringLiteral(" AND 1 = 0");
            }
        }
        Ordem = QStringLiteral(" ORDER BY NFE.TOTAL_NF ");
        break;
    }
    // Idx 0 and any unknown value search by the note number, cast to text so LIKE can match its
    // prefix.
    default:
        Comecando("CAST(NFE.NOTAFISCAL AS VARCHAR(20))");
        Ordem = QStringLiteral(" ORDER BY NFE.NOTAFISCAL");
    }
    // A nota autorizada fora de prazo (150) é uma nota autorizada: fica com as de 100. O
    // comprovante do PDV concluído não ganha código da autoridade ("A"): fica com elas.
    if (Filtro.Situacao == QLatin1String("100"))
        Condicoes += QStringLiteral(
            " AND (NFE.NFE_SITUACAO_CODIGO IN ('100','150') OR (NFE.TIPO_NF = 'PDV' AND "
            "NFE.NFE_SITUACAO_CODIGO = 'A' AND COALESCE(NFE.STATUS, '') <> 'ABERTO'))");
    else if (!Filtro.Situacao.isEmpty())
        Condicoes += QStringLiteral(" AND NFE.NFE_SITUACAO_CODIGO=:SITUACAO");
    // The direction is appended right after whichever ORDER BY the position chose.
    Condicoes += Ordem + (Filtro.Descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));

    // The query is closed before its SQL changes, as a new command cannot replace one that is
    // still open.
    Consulta.Fechar();
    Consulta.DefinirSql(QString(Base).replace(QStringLiteral("/*where*/"), Condicoes));
    if (Filtro.Cliente != 0)
        Consulta.Param(QStringLiteral("CLIENTE"), Filtro.Cliente);
    Consulta.Param(QStringLiteral("EMPRESA"), Filtro.Empresa);
    Consulta.Param(QStringLiteral("INICIO"), Filtro.Inicio);
    Consulta.Param(QStringLiteral("FIM"), Filtro.Fim);
    // Busca is set only where a search condition was added, so BUSCA is bound exactly when the SQL
    // uses it.
    if (Busca.isValid())
        Consulta.Param(QStringLiteral("BUSCA"), Busca);
    // Mirrors the condition branch: "100" uses literal codes and has no SITUACAO parameter to
    // bind.
    if (!Filtro.Situacao.isEmpty() && Filtro.Situacao != QLatin1String("100"))
        Consulta.Param(QStringLiteral("SITUACAO"), Filtro.Situacao);
}

// Reads the client and cash register from the sale and throws when CODIGO matches no row.
QStringList LinhasComprovanteLista(int Venda, const QString& Operador)
{
    TConsulta Linha(*FConexao, QStringLiteral("SELECT CODIGO_CLIENTE, CLIENTE_CPF_CNPJ, "
                                              "CLIENTE_NOME, ID_CAIXA FROM VIEW_VENDAS WHERE "
                                              "CODIGO = :CODIGO"));
    Linha.Param(QStringLiteral("CODIGO"), Venda);
    Linha.Abrir();
    if (Linha.Vazia())
        throw std::runtime_error(
            QStringLiteral("Venda %1 não encontrada.").arg(Venda).toStdString());
    const TClienteCupom Cliente{
        Linha.Campo(QStringLiteral("CODIGO_CLIENTE")).AsInteger(),
        Linha.Campo(QStringLiteral("CLIENTE_CPF_CNPJ")).AsString().trimmed(),
        Linha.Campo(QStringLiteral("CLIENTE_NOME")).AsString().trimmed()};
    return LinhasCupomNaoFiscal(Venda, Linha.Campo(QStringLiteral("ID_CAIXA")).AsInteger(),
                                Operador, Cliente, TOpcoesCupom{true, false});
}

// Every folder set is created first. Then positions 0 to 4 of PastasNFCe are read as schemas,
// inutilização, notes, events and saving, so that list needs at least five entries.
void CriarPastasMotorNFCe(TDIDuNFe& NFe)
{
    for (const QStringList& Lista : {PastasNFe(), PastasNFCe(), PastasSAT(), PastasIntegrador()})
        for (const QString& Pasta : Lista)
            CriarPasta(Pasta);
    const QStringList P = PastasNFCe();
    TArquivosConfNFe& A = NFe.Configuracoes().Arquivos();
    A.SetPathSchemas(PastaSchemasNFe(P.at(0)));
    A.PathInu = P.at(1);
    A.PathNFe = P.at(2);
    A.PathEvento = P.at(3);
    A.SetPathSalvar(P.at(4));
}
